#pragma once

#include <QAbstractTableModel>

#include "filelist/file_grid.h"

namespace zentrova::gui {

// The view's window on the form's one FileGrid. Fixed cells (column 0, and row 0 while the
// grid keeps a fixed row) are headers: not editable, not selectable.
class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(FileGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  bool IsFixed(int row, int column) const;
  FileGrid& Grid() const { return grid_; }
  // The column the rows were last sorted by (its header shows an arrow), -1 for none.
  void SetSortedColumn(int column);

  // Wraps any change of the grid's shape or many of its cells; the view is told even when
  // the change ends with an exception.
  class Reset {
   public:
    explicit Reset(GridModel& model) : model_(model) { model_.beginResetModel(); }
    ~Reset() { model_.endResetModel(); }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

   private:
    GridModel& model_;
  };

 private:
  FileGrid& grid_;
  int sorted_ = -1;
};

}  // namespace zentrova::gui
