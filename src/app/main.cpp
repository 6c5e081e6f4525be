#include <QApplication>
#include <cstdio>

#include "command_line.h"
#include "display.h"
#include "stop_signals.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  // Answered before QApplication exists: it would need a display (or abort without one).
  switch (zentrova::app::StartActionOf(argc, argv)) {
    case zentrova::app::StartAction::kHelp:
      std::fputs(zentrova::app::UsageText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case zentrova::app::StartAction::kVersion:
      std::fputs(zentrova::app::VersionText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case zentrova::app::StartAction::kUnknownOption:
      std::fputs(zentrova::app::UsageText().c_str(), stderr);
      return 2;
    case zentrova::app::StartAction::kRunWindow:
      break;
  }
  // Qt would abort without a display; one line says why instead.
  if (!zentrova::app::PlatformChosen(argc, argv) && !zentrova::app::DisplayReachable()) {
    std::fputs(
        "zentrova: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
        "unset); start it in a desktop session, or use zentrova-cli\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  zentrova::app::QuitOnStopSignals(app);
  zentrova::gui::TForm1 Form1;
  Form1.show();
  return app.exec();
}
