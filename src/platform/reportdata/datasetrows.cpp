/*
 * Forwards each row-source call to the data set's own cursor and fields, so the report moves and
 * reads the set's current row directly.
 */
#include "platform/reportdata/datasetrows.h"

#include "platform/data/dataset.h"

namespace vrexa::report {

// A set that is not active counts as having no rows.
bool DataSetRows::hasRows() const {
  return rows_->active() && !rows_->isEmpty();
}

void DataSetRows::first() {
  rows_->first();
}

void DataSetRows::next() {
  rows_->next();
}

bool DataSetRows::eof() const {
  return rows_->eof();
}

QVariant DataSetRows::value(const QString& field) const {
  return rows_->fieldByName(field).value();
}

QString DataSetRows::text(const QString& field) const {
  return rows_->fieldByName(field).asString();
}

}  // namespace vrexa::report
