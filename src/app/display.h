#pragma once

namespace zentrova::app {

// Whether the window system can be reached without Qt aborting: a display named in the
// environment, or a Qt platform chosen there. Asked only when no -platform argument chose one.
bool DisplayReachable();

}  // namespace zentrova::app
