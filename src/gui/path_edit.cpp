#include "path_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace zentrova::gui {

PathEdit::PathEdit(const QString& name, Browser browser, QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      button_(new QToolButton(this)),
      browser_(std::move(browser)) {
  setObjectName(name);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  button_->setText(QStringLiteral("…"));
  button_->setFocusPolicy(Qt::TabFocus);
  setFocusProxy(edit_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text == reported_) return;
    reported_ = text;
    emit textChanged(text);
  });
  connect(button_, &QToolButton::clicked, this, &PathEdit::Browse);
}

QString PathEdit::text() const { return edit_->text(); }

void PathEdit::setText(const QString& text) {
  if (text != edit_->text()) edit_->setText(text);
}

void PathEdit::Browse() {
  if (!browser_) return;
  if (const std::optional<QString> chosen = browser_(window(), edit_->text())) setText(*chosen);
}

}  // namespace zentrova::gui
