#pragma once

class QApplication;

namespace zentrova::app {

// A request to stop (SIGINT, SIGTERM, SIGHUP) ends the wizard in good order: the operation
// under way finishes first (its pages whole, its temporaries gone), then the event loop ends
// with 128 + the signal's number. A file beyond the size limit is an ordinary "File too
// large" error. Windows sends a window program no such signals: nothing to do there.
void QuitOnStopSignals(QApplication& app);

}  // namespace zentrova::app
