/*
 * Passes the arguments to StartProgram and returns its result as exit status.
 */
#include "program_start.h"

int main(int argc, char** argv) { return zentrova::cli::StartProgram(argc, argv); }
