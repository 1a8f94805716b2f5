#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "platform/report/rowsource.h"

namespace vrexa::report {

// The report's one data pipeline: walks its rows one by one and reads the current row's fields.
// Values are read when an element is laid out, so edits made to the current row by a band's
// before-print handler are what prints.
class DataPipeline {
 public:
  QString name;

  void setRows(std::unique_ptr<RowSource> rows) { rows_ = std::move(rows); }

  bool hasRows() const;
  void first();
  void next();
  bool eof() const;

  // The current row's value of a field; throws vrexa::Error for an unknown field.
  QVariant value(const QString& field) const;
  // The value as text: through the mask when one is given, the field's own text otherwise.
  QString text(const QString& field, const QString& mask) const;

 private:
  std::unique_ptr<RowSource> rows_;
};

}  // namespace vrexa::report
