#include "grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "grid_model.h"

namespace zentrova::gui {
namespace {

constexpr std::array<int, 9> kColumnWidths = {19, 185, 79, 64, 64, 64, 64, 64, 64};
constexpr int kBorderGrip = 3;
constexpr int kMinColumnWidth = 8;

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const auto* model = qobject_cast<const GridModel*>(index.model());
  if (model == nullptr || !model->IsFixed(index.row(), index.column())) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionHeader header;
  header.rect = option.rect;
  header.palette = option.palette;
  // Fixed cells are not enabled items, yet their texts must not look greyed.
  header.palette.setCurrentColorGroup(QPalette::Active);
  header.fontMetrics = option.fontMetrics;
  header.state = QStyle::State_Enabled | QStyle::State_Raised;
  header.orientation = Qt::Horizontal;
  header.position = QStyleOptionHeader::Middle;
  header.text = index.data().toString();
  header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  painter->save();
  style->drawControl(QStyle::CE_Header, &header, painter, widget);
  painter->restore();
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

GridView::GridView(QWidget* parent) : QTableView(parent) {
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
  viewport()->setMouseTracking(true);
  auto* delegate = new GridDelegate(this);
  setItemDelegate(delegate);
  connect(delegate, &GridDelegate::editorKeyDown, this, &GridView::keyDown);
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
  for (int c = 0; c < static_cast<int>(kColumnWidths.size()); ++c) {
    setColumnWidth(c, kColumnWidths[c]);
  }
}

int GridView::CurrentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

QRect GridView::CellRect(int column, int row) const {
  return visualRect(model()->index(row, column));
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
  GridModel* m = Model();
  if (m == nullptr) return;
  const int rows = m->rowCount();
  int row = std::min(savedRow_, rows - 1);
  row = std::max(row, std::min(m->Grid().FixedRows(), rows - 1));
  const int column = std::max(savedColumn_, 1);
  const QModelIndex index = m->index(row, column);
  if (index.isValid()) selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

int GridView::BorderAt(QPoint pos) const {
  GridModel* m = Model();
  if (m == nullptr || m->Grid().FixedRows() == 0 || rowAt(pos.y()) != 0) return -1;
  for (int c = 0; c < m->columnCount(); ++c) {
    const int right = columnViewportPosition(c) + columnWidth(c);
    if (std::abs(pos.x() - right) <= kBorderGrip) return c;
  }
  return -1;
}

void GridView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (const int column = BorderAt(pos); column >= 0) {
      resizing_ = column;
      resizeStartX_ = pos.x();
      resizeStartWidth_ = columnWidth(column);
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (resizing_ >= 0) {
    setColumnWidth(resizing_,
                   std::max(kMinColumnWidth, resizeStartWidth_ + pos.x() - resizeStartX_));
    return;
  }
  if (event->buttons() == Qt::NoButton) {
    if (BorderAt(pos) >= 0) {
      viewport()->setCursor(Qt::SplitHCursor);
    } else {
      viewport()->unsetCursor();
    }
  }
  QTableView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  if (resizing_ >= 0) {
    resizing_ = -1;
  } else {
    QTableView::mouseReleaseEvent(event);
  }
  emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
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
