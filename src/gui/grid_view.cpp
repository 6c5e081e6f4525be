#include "grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <array>

#include "grid_model.h"

namespace zentrova::gui {
namespace {

constexpr std::array<int, kColumnCount> kColumnWidths = {19, 185, 79, 64, 64, 64, 64, 64, 64};
constexpr int kBorderGrip = 3;
constexpr int kMinColumnWidth = 8;

}  // namespace

void PaintHeaderCell(QPainter* painter, const QRect& rect, const QString& text,
                     const QWidget* widget) {
  QStyleOptionHeader header;
  if (widget != nullptr) header.initFrom(widget);
  header.rect = rect;
  // Fixed cells are not enabled items, yet their texts must not look greyed.
  header.palette.setCurrentColorGroup(QPalette::Active);
  header.state = QStyle::State_Enabled | QStyle::State_Raised;
  header.orientation = Qt::Horizontal;
  header.position = QStyleOptionHeader::Middle;
  header.text = text;
  header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  painter->save();
  painter->setClipRect(rect);
  style->drawControl(QStyle::CE_Header, &header, painter, widget);
  painter->restore();
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const auto* model = qobject_cast<const GridModel*>(index.model());
  if (model == nullptr || !model->IsFixed(index.row(), index.column())) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  PaintHeaderCell(painter, option.rect, index.data().toString(), option.widget);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F8) {
      // Keep what was typed, close the editor, then let the grid handle the key.
      if (auto* editor = qobject_cast<QWidget*>(object)) {
        emit commitData(editor);
        emit closeEditor(editor);
      }
      emit editorKeyDown(key->key(), key->modifiers());
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// Row 0 while it is fixed: drawn above the scrolling entries, scrolled sideways with them.
// Its mouse events reach the grid as events on the grid's own row 0.
class GridHeaderStrip : public QWidget {
 public:
  explicit GridHeaderStrip(GridView* view) : QWidget(view), view_(view) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QAbstractItemModel* model = view_->model();
    if (model == nullptr) return;
    // The number column's header last, over the columns that scrolled under it.
    for (int c = 1; c <= model->columnCount(); ++c) {
      const int i = c % model->columnCount();
      const QRect rect(view_->ColumnLeft(i), 0, view_->columnWidth(i), height());
      if (rect.right() < 0 || rect.left() > width()) continue;
      PaintHeaderCell(&painter, rect, model->index(0, i).data().toString(), view_);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    view_->setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) view_->StartResize(X(event));
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (view_->ContinueResize(X(event))) return;
    if (view_->BorderAt(X(event)) >= 0) {
      setCursor(Qt::SplitHCursor);
    } else {
      unsetCursor();
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    view_->EndResize();
    emit view_->mouseUp(event->button(), event->modifiers(),
                        mapTo(view_, event->position().toPoint()));
  }

  void mouseDoubleClickEvent(QMouseEvent*) override { emit view_->gridDoubleClick(); }

 private:
  static int X(QMouseEvent* event) { return event->position().toPoint().x(); }

  GridView* view_;
};

// The number column: drawn over the left edge of the entries, scrolled up and down with
// them but never sideways. Its mouse events reach the grid as events on column 0.
class GridNumberStrip : public QWidget {
 public:
  explicit GridNumberStrip(GridView* view) : QWidget(view), view_(view) {
    // Opaque, so that repainting it never repaints the entries beneath.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    QAbstractItemModel* model = view_->model();
    if (model == nullptr || model->rowCount() == 0) return;
    int row = std::max(view_->rowAt(event->rect().top()), 0);
    const int last = view_->rowAt(event->rect().bottom());
    for (; row < model->rowCount() && (last < 0 || row <= last); ++row) {
      if (view_->isRowHidden(row)) continue;
      const QRect rect(0, view_->rowViewportPosition(row), width(), view_->rowHeight(row));
      if (rect.top() > height()) break;
      PaintHeaderCell(&painter, rect, model->index(row, kColNumber).data().toString(), view_);
    }
  }

  void mousePressEvent(QMouseEvent*) override { view_->setFocus(Qt::MouseFocusReason); }

  void mouseReleaseEvent(QMouseEvent* event) override {
    emit view_->mouseUp(event->button(), event->modifiers(),
                        mapTo(view_, event->position().toPoint()));
  }

  void mouseDoubleClickEvent(QMouseEvent*) override { emit view_->gridDoubleClick(); }

  // The wheel over the numbers scrolls the list as it does over the entries.
  void wheelEvent(QWheelEvent* event) override {
    QApplication::sendEvent(view_->verticalScrollBar(), event);
  }

 private:
  GridView* view_;
};

GridView::GridView(QWidget* parent)
    : QTableView(parent), strip_(new GridHeaderStrip(this)), numbers_(new GridNumberStrip(this)) {
  setObjectName(QStringLiteral("StringGrid1"));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setMinimumSectionSize(kMinColumnWidth);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTabKeyNavigation(false);
  auto* delegate = new GridDelegate(this);
  setItemDelegate(delegate);
  connect(delegate, &GridDelegate::editorKeyDown, this, &GridView::keyDown);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, strip_, [this] { strip_->update(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, strip_, [this] { strip_->update(); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, numbers_, [this](int column) {
    if (column == kColNumber) PlaceHeaderStrip();
  });
  // Whatever repaints the entries (scrolling, edits, a new list) repaints the numbers.
  viewport()->installEventFilter(this);
  strip_->hide();
  numbers_->hide();
}

bool GridView::eventFilter(QObject* object, QEvent* event) {
  if (object == viewport() && event->type() == QEvent::Paint) numbers_->update();
  return QTableView::eventFilter(object, event);
}

GridModel* GridView::Model() const { return qobject_cast<GridModel*>(model()); }

void GridView::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &GridView::RememberCurrent);
  connect(model, &QAbstractItemModel::modelReset, this, &GridView::RestoreCurrent);
  SetDefaultColumnWidths();
  RestoreCurrent();
}

void GridView::SetDefaultColumnWidths() {
  base_ = kColumnWidths;
  FitColumns();
}

void GridView::FitColumns() {
  QAbstractItemModel* m = model();
  if (m == nullptr) return;
  const QFontMetrics metrics(font());
  // The header cell's margins on both sides, and a little air.
  const int pad = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 8;
  const int columns = std::min(m->columnCount(), static_cast<int>(kColumnCount));
  std::array<int, kColumnCount> widths{};
  int total = 0;
  for (int c = 0; c < columns; ++c) {
    const int header = metrics.horizontalAdvance(m->index(0, c).data().toString()) + pad;
    widths[c] = std::max(base_[c], header);
  }
  // The running number: as wide as the largest one, however long the list.
  const QString largest = QString::number(std::max(m->rowCount() - 1, 0));
  widths[kColNumber] =
      std::max(metrics.horizontalAdvance(largest) + pad,
               metrics.horizontalAdvance(m->index(0, kColNumber).data().toString()) + pad);
  // The file column as wide as its names need, up to a third of the grid, so that the
  // other columns stay in sight; the first rows stand for a long list.
  if (columns > kColPath) {
    constexpr int kRowsMeasured = 2000;
    int names = 0;
    const int rows = std::min(m->rowCount(), kRowsMeasured + 1);
    for (int r = 1; r < rows; ++r) {
      names = std::max(names, metrics.horizontalAdvance(m->index(r, kColPath).data().toString()));
    }
    widths[kColPath] = std::max(widths[kColPath], std::min(names + pad, viewport()->width() / 3));
  }
  for (int c = 0; c < columns; ++c) total += widths[c];
  // Room the columns leave goes to the title and the description, which hold the longest
  // texts.
  slack_.fill(0);
  const int room = viewport()->width() - total;
  if (room > 0 && columns > kColDescription) {
    slack_[kColTitle] = room / 3;
    slack_[kColDescription] = room - room / 3;
  }
  for (int c = 0; c < columns; ++c) setColumnWidth(c, widths[c] + slack_[c]);
}

int GridView::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

bool GridView::HeaderRowFrozen() const { return !strip_->isHidden(); }

int GridView::FrozenColumnWidth() const { return numbers_->isHidden() ? 0 : numbers_->width(); }

int GridView::ColumnLeft(int column) const {
  return column == kColNumber && !numbers_->isHidden() ? 0 : columnViewportPosition(column);
}

std::pair<int, int> GridView::CellAt(QPoint pos) const {
  if (HeaderRowFrozen() && strip_->geometry().contains(pos)) {
    const int x = pos.x() - strip_->x();
    return {x < FrozenColumnWidth() ? int(kColNumber) : columnAt(x), 0};
  }
  if (!numbers_->isHidden() && numbers_->geometry().contains(pos)) {
    return {kColNumber, rowAt(pos.y() - numbers_->y())};
  }
  const QPoint inViewport = pos - viewport()->geometry().topLeft();
  if (!viewport()->rect().contains(inViewport)) return {-1, -1};
  return {columnAt(inViewport.x()), rowAt(inViewport.y())};
}

std::pair<QWidget*, QPoint> GridView::CellTarget(int column, int row) const {
  if (row == 0 && HeaderRowFrozen()) {
    return {strip_, QPoint(ColumnLeft(column) + columnWidth(column) / 2, strip_->height() / 2)};
  }
  if (column == kColNumber && !numbers_->isHidden()) {
    return {numbers_, QPoint(numbers_->width() / 2, rowViewportPosition(row) + rowHeight(row) / 2)};
  }
  return {viewport(), CellRect(column, row).center()};
}

QRect GridView::CellRect(int column, int row) const {
  return visualRect(model()->index(row, column));
}

void GridView::UpdateHeaderRow() {
  GridModel* m = Model();
  const bool frozen = m != nullptr && m->Grid().FixedRows() > 0;
  setRowHidden(0, frozen);
  strip_->setVisible(frozen);
  PlaceHeaderStrip();
  strip_->update();
}

// The table lays out its own (hidden) headers in the viewport margins; the frozen row takes
// the top margin after it.
void GridView::PlaceHeaderStrip() {
  const int top = strip_->isHidden() ? 0 : kRowHeight;
  if (viewportMargins().top() != top) setViewportMargins(0, top, 0, 0);
  const QRect area = viewport()->geometry();
  strip_->setGeometry(area.left(), area.top() - kRowHeight, area.width(), kRowHeight);
  const bool numbered = model() != nullptr && model()->columnCount() > kColNumber;
  numbers_->setVisible(numbered);
  if (numbered) {
    numbers_->setGeometry(area.left(), area.top(), std::min(columnWidth(kColNumber), area.width()),
                          area.height());
    numbers_->update();
  }
}

// A cell brought into view lands right of the number column, not under it.
void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  if (!index.isValid() || index.column() == kColNumber) return;
  const int hidden = FrozenColumnWidth() - columnViewportPosition(index.column());
  if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void GridView::updateGeometries() {
  QTableView::updateGeometries();
  PlaceHeaderStrip();
}

void GridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumns();
  PlaceHeaderStrip();
}

void GridView::RememberCurrent() {
  const QModelIndex current = currentIndex();
  if (current.isValid()) {
    savedRow_ = current.row();
    savedColumn_ = current.column();
  }
}

// A grid always has a focused cell: after a refill it stays where it was, moved up to the
// last row when the list got shorter.
void GridView::RestoreCurrent() {
  UpdateHeaderRow();
  FitColumns();
  GridModel* m = Model();
  if (m == nullptr) return;
  const int rows = m->rowCount();
  int row = std::min(savedRow_, rows - 1);
  row = std::max(row, std::min(m->Grid().FixedRows(), rows - 1));
  const int column = std::max(savedColumn_, static_cast<int>(kColTitle));
  const QModelIndex index = m->index(row, column);
  if (index.isValid()) selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int GridView::BorderAt(int x) const {
  if (!HeaderRowFrozen()) return -1;
  for (int c = 0; c < model()->columnCount(); ++c) {
    const int right = ColumnLeft(c) + columnWidth(c);
    // A border scrolled under the number column cannot be taken.
    if (c != kColNumber && right < FrozenColumnWidth()) continue;
    if (std::abs(x - right) <= kBorderGrip) return c;
  }
  return -1;
}

bool GridView::StartResize(int x) {
  resizing_ = BorderAt(x);
  if (resizing_ < 0) return false;
  resizeStartX_ = x;
  resizeStartWidth_ = columnWidth(resizing_);
  return true;
}

bool GridView::ContinueResize(int x) {
  if (resizing_ < 0) return false;
  const int width = std::max(kMinColumnWidth, resizeStartWidth_ + x - resizeStartX_);
  setColumnWidth(resizing_, width);
  // The person's width stays through later fits; only the room beyond it is shared.
  base_[resizing_] = width - slack_[resizing_];
  return true;
}

bool GridView::EndResize() {
  const bool was = resizing_ >= 0;
  resizing_ = -1;
  return was;
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  emit mouseUp(event->button(), event->modifiers(),
               viewport()->mapTo(this, event->position().toPoint()));
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  emit gridDoubleClick();
  QTableView::mouseDoubleClickEvent(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  emit keyDown(event->key(), event->modifiers());
  // Enter edits the focused cell rather than leaving the page through the default button.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      state() != EditingState) {
    if (currentIndex().isValid()) edit(currentIndex());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace zentrova::gui
