#pragma once

#include <QWidget>

namespace zentrova::gui {

// A small painted sketch of what the output options produce.
class PreviewPicture : public QWidget {
  Q_OBJECT

 public:
  enum class Kind {
    kFrame,       // the frameset: title on top, catalogue left, list right
    kNoFrame,     // the catalogue as a page of its own
    kAsTable,     // one table row per file
    kTitleTable,  // each file's title in a row of its own above its cells
    kAsList,      // the values one under the other
    kModern,      // the modern site: a header with a search field over rows as cards
  };

  PreviewPicture(const QString& name, Kind kind, QWidget* parent = nullptr);
  Kind kind() const { return kind_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
};

}  // namespace zentrova::gui
