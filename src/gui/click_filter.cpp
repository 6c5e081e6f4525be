/*
 * Turns left-button mouse events on a widget into calls of a stored action. The target is both the
 * watched object and the filter's parent, so Qt deletes the filter together with it.
 */
#include "click_filter.h"

#include <QMouseEvent>
#include <QWidget>

namespace zentrova::gui {

ClickFilter::ClickFilter(QWidget* target, std::function<void()> action)
    : QObject(target), action_(std::move(action)) {
  target->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      auto* widget = static_cast<QWidget*>(watched);
      // Letting go outside the widget, or over a disabled one, uses up the release without running
      // the action.
      if (widget->isEnabled() && widget->rect().contains(mouse->position().toPoint())) action_();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zentrova::gui
