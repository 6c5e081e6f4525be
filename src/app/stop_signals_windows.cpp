#include "stop_signals.h"

namespace zentrova::app {

// A window program gets no console signals; closing it goes through the window itself.
void QuitOnStopSignals(QApplication& /*app*/) {}

}  // namespace zentrova::app
