#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "platform/data/dataset.h"

namespace vrexa::data {

// A table model over a data set for grids and combo boxes: one column per field, the field
// name as the horizontal header, values as display text (numbers as numbers for sorting).
// Follows the data set as it opens, closes and changes. Read-only.
class DataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);
  DataSet* dataSet() const { return dataSet_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QPointer<DataSet> dataSet_;
};

}  // namespace vrexa::data
