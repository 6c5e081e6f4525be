#pragma once

#include <QApplication>
#include <QCursor>

namespace zentrova::gui {

// The wait cursor while a scan or a writer holds the window.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace zentrova::gui
