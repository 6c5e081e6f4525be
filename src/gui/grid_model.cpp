#include "grid_model.h"

#include "base/encoding.h"

namespace zentrova::gui {

GridModel::GridModel(FileGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColCount();
}

bool GridModel::IsFixed(int row, int column) const {
  return column == kColNumber || row < grid_.FixedRows();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    // File names may be bytes of an old code page; they are shown, never changed, here.
    QString text = QString::fromStdString(ToDisplayUtf8(grid_.Cell(index.column(), index.row())));
    // The rows are only ever sorted from the smallest up.
    if (role == Qt::DisplayRole && index.row() == 0 && index.column() == sorted_) {
      text += QStringLiteral(" \u25B2");
    }
    return text;
  }
  return {};
}

void GridModel::SetSortedColumn(int column) {
  if (column == sorted_) return;
  sorted_ = column;
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || IsFixed(index.row(), index.column())) {
    return false;
  }
  const std::string_view old = grid_.Cell(index.column(), index.row());
  const std::string typed = value.toString().toStdString();
  // An editor closed without a change must not turn raw file-name bytes into their UTF-8
  // reading: the link to the file would break.
  if (typed == ToDisplayUtf8(old)) return true;
  grid_.SetCell(index.column(), index.row(), typed);
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || IsFixed(index.row(), index.column())) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace zentrova::gui
