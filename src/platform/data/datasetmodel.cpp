#include "platform/data/datasetmodel.h"

#include "platform/core/shortdate.h"

namespace vrexa::data {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
  auto reset = [this] {
    beginResetModel();
    endResetModel();
  };
  connect(dataSet, &DataSet::opened, this, reset);
  connect(dataSet, &DataSet::closed, this, reset);
  connect(dataSet, &DataSet::rowDataChanged, this,
          [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !dataSet_ || !dataSet_->active()) return 0;
  return dataSet_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !dataSet_ || !dataSet_->active()) return 0;
  return dataSet_->fieldCount();
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !dataSet_ || !dataSet_->active()) return {};
  const QVariant v = dataSet_->value(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      if (v.typeId() == QMetaType::QDateTime) return formatShortDateTime(v.toDateTime());
      return v;
    case Qt::EditRole:
      return v;
    case Qt::TextAlignmentRole:
      return isNumeric(dataSet_->fieldDef(index.column()).type)
                 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !dataSet_ || !dataSet_->active()) return {};
  if (orientation == Qt::Horizontal && section < dataSet_->fieldCount())
    return dataSet_->fieldDef(section).name;
  return section + 1;
}

}  // namespace vrexa::data
