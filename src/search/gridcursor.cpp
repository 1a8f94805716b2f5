/*
 * Links a grid and a data set both ways through signals: the data set's row change and open, and
 * the proxy's layout change, each call showDataSetRow, and the selection model's current row
 * change calls followView. The syncing_ flag stops each move from echoing back. Rows are mapped
 * through the proxy at column 0.
 */
#include "search/gridcursor.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>

#include "platform/data/dataset.h"

namespace vrexa::search {

GridCursor::GridCursor(QAbstractItemView* view, data::DataSet* dataSet, QAbstractProxyModel* proxy)
    : QObject(view), view_(view), dataSet_(dataSet), proxy_(proxy) {
  connect(dataSet, &data::DataSet::currentRowChanged, this, [this] { showDataSetRow(); });
  connect(dataSet, &data::DataSet::opened, this, [this] { showDataSetRow(); });
  // After a re-sort the same data set row sits at another grid row, so the highlight is placed
  // again.
  if (proxy_)
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, [this] { showDataSetRow(); });
  connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &GridCursor::followView);
}

int GridCursor::dataSetRow(int viewRow) const {
  if (!proxy_) return viewRow;
  // Gives -1 when the proxy does not hold that row.
  return proxy_->mapToSource(proxy_->index(viewRow, 0)).row();
}

int GridCursor::viewRow(int dataSetRow) const {
  if (!proxy_) return dataSetRow;
  return proxy_->mapFromSource(proxy_->sourceModel()->index(dataSetRow, 0)).row();
}

void GridCursor::showDataSetRow() {
  if (syncing_ || !view_ || !dataSet_->active() || dataSet_->isEmpty()) return;
  QAbstractItemModel* model = view_->model();
  // Gives -1 when the proxy filters the row out; the range check below then skips it.
  const int row = viewRow(dataSet_->currentRow());
  if (!model || row < 0 || row >= model->rowCount()) return;
  // Keeps the user's column; with no current index it falls back to column 0.
  int column = view_->currentIndex().column();
  if (column < 0) column = 0;
  // Without the flag, setCurrentIndex would fire currentRowChanged and followView would move the
  // data set again.
  syncing_ = true;
  view_->setCurrentIndex(model->index(row, column));
  syncing_ = false;
}

void GridCursor::followView(const QModelIndex& current) {
  const int viewRow = current.row();
  // The row is negative when the grid's current index is cleared.
  if (syncing_ || viewRow < 0 || !dataSet_->active()) return;
  syncing_ = true;
  dataSet_->moveTo(dataSetRow(viewRow));
  syncing_ = false;
}

}  // namespace vrexa::search
