#include "display.h"

namespace zentrova::app {

// A Windows session always has its desktop.
bool DisplayReachable() { return true; }

}  // namespace zentrova::app
