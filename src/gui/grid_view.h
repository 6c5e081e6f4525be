#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace zentrova::gui {

class GridModel;

// Draws fixed cells as header sections and lets F8 reach the grid while a cell is edited.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 signals:
  void editorKeyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

// The file list grid: a table without Qt's own headers, in which row 0 and column 0 are
// the headers while fixed. Every row has the same height, so a list of 100,000 files
// scrolls as smoothly as one of ten.
class GridView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 24;

  explicit GridView(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* model) override;

  // Widths of the nine columns as the grid starts.
  void SetDefaultColumnWidths();
  // Row of the focused cell, -1 when none.
  int CurrentRow() const;
  // Rectangle of cell (column, row) in viewport coordinates.
  QRect CellRect(int column, int row) const;

 signals:
  // Release of any mouse button over the grid, in viewport coordinates.
  void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void gridDoubleClick();
  // A key pressed while the grid or its cell editor has the focus.
  void keyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  GridModel* Model() const;
  // Column whose right border lies under x on the header row, or -1.
  int BorderAt(QPoint pos) const;
  void RememberCurrent();
  void RestoreCurrent();

  int resizing_ = -1;
  int resizeStartX_ = 0;
  int resizeStartWidth_ = 0;
  int savedRow_ = 1;
  int savedColumn_ = 1;
};

}  // namespace zentrova::gui
