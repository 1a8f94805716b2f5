/*
 * Keeps a query's result as rows in memory that are edited one at a time. open takes the fields
 * and rows from the provider's query, then closes it; edit copies the current row into a buffer,
 * writeCurrentValue changes that buffer, post checks required fields and writes it back, and
 * cancel drops it. While editing, currentValue reads the buffer.
 */
#include "platform/data/clientdataset.h"

#include "platform/core/error.h"
#include "platform/data/query.h"

namespace vrexa::data {

Provider::Provider(Query& query, QObject* parent) : QObject(parent), query_(query) {}

void ClientDataSet::open() {
  // An active set is left as it is: reading the query again needs close first.
  if (active()) return;
  if (!provider_)
    throw Error(QStringLiteral("%1: nenhum provedor de dados definido").arg(objectName()));
  Query& q = provider_->query();
  q.close();
  q.open();
  QVector<FieldDef> fields;
  for (int i = 0; i < q.fieldCount(); ++i) fields << q.fieldDef(i);
  // The query is closed right after: its rows become this set's instead of being copied.
  QVector<QVector<QVariant>> rows = takeRows(q);
  q.close();
  assign(std::move(fields), std::move(rows));
}

void ClientDataSet::assign(QVector<FieldDef> fields, QVector<QVector<QVariant>> rows) {
  editBuffer_.clear();
  setResult(std::move(fields), std::move(rows));
  state_ = State::Browse;
}

void ClientDataSet::close() {
  editBuffer_.clear();
  state_ = State::Inactive;
  clearResult();
}

void ClientDataSet::edit() {
  requireActive();
  if (state_ == State::Edit) return;
  if (rows_.isEmpty())
    throw Error(QStringLiteral("%1: não há registro para editar").arg(objectName()));
  // The buffer is a copy: rows_ changes only when post succeeds.
  editBuffer_ = rows_.at(current_);
  state_ = State::Edit;
}

void ClientDataSet::post() {
  if (state_ != State::Edit) return;
  for (int c = 0; c < fields_.size(); ++c) {
    const QVariant& v = editBuffer_.at(c);
    // Invalid and null both count as empty; the throw leaves the set in Edit with its buffer
    // intact.
    if (fields_[c].required && (!v.isValid() || v.isNull()))
      throw Error(QStringLiteral("O campo '%1' deve ter um valor").arg(fields_[c].name));
  }
  rows_[current_] = editBuffer_;
  editBuffer_.clear();
  state_ = State::Browse;
  emit rowDataChanged(current_);
}

void ClientDataSet::cancel() {
  editBuffer_.clear();
  if (state_ == State::Edit) state_ = State::Browse;
}

QVariant ClientDataSet::currentValue(int column) const {
  if (state_ == State::Edit) return editBuffer_.at(column);
  return DataSet::currentValue(column);
}

void ClientDataSet::writeCurrentValue(int column, const QVariant& v) {
  if (state_ != State::Edit)
    throw Error(
        QStringLiteral("%1: o conjunto de dados não está em modo de edição").arg(objectName()));
  editBuffer_[column] = v;
}

}  // namespace vrexa::data
