#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QAbstractProxyModel;

namespace vrexa::data {
class DataSet;
}

namespace vrexa::search {

// Keeps a grid's current row and a data set's current row together, both ways, as a data-aware
// grid does: moving in the grid moves the data set's cursor, and moving the cursor in code moves
// the grid's highlight. A proxy between the two (a sorted view) is mapped through.
class GridCursor : public QObject {
  Q_OBJECT
 public:
  // The view's model must be set already.
  GridCursor(QAbstractItemView* view, data::DataSet* dataSet, QAbstractProxyModel* proxy = nullptr);

  // The data set row shown at a row of the grid's display order.
  int dataSetRow(int viewRow) const;

 private:
  int viewRow(int dataSetRow) const;
  void showDataSetRow();
  void followView(const QModelIndex& current);

  QPointer<QAbstractItemView> view_;
  data::DataSet* dataSet_;
  QAbstractProxyModel* proxy_;
  bool syncing_ = false;
};

}  // namespace vrexa::search
