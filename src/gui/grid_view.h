#pragma once

#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <utility>

#include "filelist/file_grid.h"

namespace zentrova::gui {

class GridModel;
class GridHeaderStrip;
class GridNumberStrip;

// Draws one fixed cell as a header section.
void PaintHeaderCell(QPainter* painter, const QRect& rect, const QString& text,
                     const QWidget* widget);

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
// the headers while fixed. A fixed row 0 stays on top while the entries scroll below it,
// and the number column stays on the left while the other columns scroll sideways.
// Every row has the same height, so a list of 100,000 files scrolls as smoothly as one of
// ten.
class GridView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 24;

  explicit GridView(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* model) override;

  // Widths of the nine columns as the grid starts.
  void SetDefaultColumnWidths();
  // Column widths: each at least its header's, the number column as wide as the largest
  // number, and the room left in the grid shared by the title and description columns.
  void FitColumns();
  // Row of the focused cell, -1 when none.
  int CurrentRow() const;
  // (column, row) under a point in the grid's own coordinates; -1 outside the cells.
  std::pair<int, int> CellAt(QPoint pos) const;
  // The widget that shows cell (column, row) and the cell's centre in it, to click on.
  std::pair<QWidget*, QPoint> CellTarget(int column, int row) const;
  // Rectangle of cell (column, row) of the scrolling part, in viewport coordinates.
  QRect CellRect(int column, int row) const;
  bool HeaderRowFrozen() const;
  // Width the number column keeps on the left, over whatever scrolled under it.
  int FrozenColumnWidth() const;

 signals:
  // Release of any mouse button over the grid, in the grid's own coordinates.
  void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
  void gridDoubleClick();
  // A key pressed while the grid or its cell editor has the focus.
  void keyDown(int key, Qt::KeyboardModifiers modifiers);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 private:
  friend class GridHeaderStrip;
  friend class GridNumberStrip;

  GridModel* Model() const;
  // Column whose right border lies under x, or -1.
  int BorderAt(int x) const;
  bool StartResize(int x);
  bool ContinueResize(int x);
  bool EndResize();
  void RememberCurrent();
  void RestoreCurrent();
  // Freezes row 0 above the entries while it is fixed.
  void UpdateHeaderRow();
  void PlaceHeaderStrip();
  // Left edge of column c in the viewport as drawn: the number column never moves.
  int ColumnLeft(int column) const;

  GridHeaderStrip* strip_;
  GridNumberStrip* numbers_;
  std::array<int, kColumnCount> base_{};   // widths without the shared room
  std::array<int, kColumnCount> slack_{};  // the shared room each column holds
  int resizing_ = -1;
  int resizeStartX_ = 0;
  int resizeStartWidth_ = 0;
  int savedRow_ = 1;
  int savedColumn_ = kColTitle;
};

}  // namespace zentrova::gui
