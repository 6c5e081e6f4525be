#pragma once

#include <QObject>
#include <functional>

namespace zentrova::gui {

// Makes a label or a panel clickable: a left-button release inside the widget runs the
// action. The press and release are used up, so a click on a label lying on a panel does
// not reach the panel too.
class ClickFilter : public QObject {
  Q_OBJECT

 public:
  ClickFilter(QWidget* target, std::function<void()> action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> action_;
};

}  // namespace zentrova::gui
