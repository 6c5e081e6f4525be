#include <QApplication>

#include "stop_signals.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  zentrova::app::QuitOnStopSignals(app);
  zentrova::gui::TForm1 Form1;
  Form1.show();
  return app.exec();
}
