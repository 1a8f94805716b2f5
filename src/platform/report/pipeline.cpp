#include "platform/report/pipeline.h"

#include "platform/core/error.h"
#include "platform/data/dataset.h"
#include "platform/report/displayformat.h"

namespace vrexa::report {

bool DataPipeline::hasRows() const {
  return dataSet_ && dataSet_->active() && !dataSet_->isEmpty();
}

void DataPipeline::first() {
  if (hasRows()) dataSet_->first();
}

void DataPipeline::next() {
  if (hasRows()) dataSet_->next();
}

bool DataPipeline::eof() const {
  return !hasRows() || dataSet_->eof();
}

QVariant DataPipeline::value(const QString& field) const {
  if (!hasRows()) return QVariant();
  return dataSet_->fieldByName(field).value();
}

QString DataPipeline::text(const QString& field, const QString& mask) const {
  if (!hasRows()) return QString();
  const data::Field f = dataSet_->fieldByName(field);
  const QString formatted = formatValue(f.value(), mask);
  return formatted.isNull() ? f.asString() : formatted;
}

}  // namespace vrexa::report
