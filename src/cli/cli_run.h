#pragma once

#include <ostream>

#include "cli_options.h"
#include "run_end.h"

namespace zentrova::cli {

// Builds the site as "Generate All Files" does: fills the list from the source, checks every
// page path before anything is written, then writes the pages and prints each path on out.
// Errors go to err; progress too when showProgress is set. Returns the exit status.
// With --check it lists the files the same way, writes nothing, prints the findings on out
// (KIND, PATH and DETAIL parted by tabs) and a summary line on err.
int RunCli(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress);

}  // namespace zentrova::cli
