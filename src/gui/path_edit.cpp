/*
 * Typed, assigned and browsed text all goes into the one line edit, whose change signal is the
 * only source of this widget's own. A browse first works out a start path, then hands its result
 * to setText, so listeners cannot tell it from typing.
 */
#include "path_edit.h"

#include <QDir>
#include <QFileInfo>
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
    // Stored before the emit, so a listener that calls setText from its slot is compared with this
    // text, not the older one.
    reported_ = text;
    emit textChanged(text);
  });
  connect(button_, &QToolButton::clicked, this, &PathEdit::Browse);
}

QString PathEdit::text() const { return edit_->text(); }

void PathEdit::setText(const QString& text) {
  // QLineEdit::setText drops the undo history and moves the cursor, even for equal text.
  if (text != edit_->text()) edit_->setText(text);
}

namespace {

// An absolute path that exists, or whose folder does (a file still to be named there).
bool Usable(const QString& path) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  const QFileInfo info(path);
  return info.exists() || info.dir().exists();
}

}  // namespace

QString PathEdit::StartPath() const {
  if (Usable(edit_->text())) return edit_->text();
  if (fallback_) {
    const QString folder = fallback_();
    // Usable also accepts a file or a name not yet there, hence the isDir test.
    if (Usable(folder) && QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

void PathEdit::Browse() {
  if (!browser_) return;
  if (const std::optional<QString> chosen = browser_(window(), StartPath())) setText(*chosen);
}

}  // namespace zentrova::gui
