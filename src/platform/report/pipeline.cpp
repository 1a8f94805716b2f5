/*
 * Wraps an optional row source so callers need no checks: with no source or no rows, moving does
 * nothing, eof holds, and reads give a null value or text.
 */
#include "platform/report/pipeline.h"

#include "platform/report/displayformat.h"

namespace vrexa::report {

bool DataPipeline::hasRows() const {
  return rows_ && rows_->hasRows();
}

void DataPipeline::first() {
  if (hasRows()) rows_->first();
}

void DataPipeline::next() {
  if (hasRows()) rows_->next();
}

bool DataPipeline::eof() const {
  return !hasRows() || rows_->eof();
}

QVariant DataPipeline::value(const QString& field) const {
  if (!hasRows()) return QVariant();
  return rows_->value(field);
}

QString DataPipeline::text(const QString& field, const QString& mask) const {
  if (!hasRows()) return QString();
  const QString formatted = formatValue(rows_->value(field), mask);
  // A null result from formatValue falls back to the field's own text.
  return formatted.isNull() ? rows_->text(field) : formatted;
}

}  // namespace vrexa::report
