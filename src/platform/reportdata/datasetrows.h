#pragma once

#include "platform/report/rowsource.h"

namespace vrexa::data {
class DataSet;
}

namespace vrexa::report {

// A data set of the data layer as the rows a report prints: the set's current row is the
// report's, so a band's handler that edits the set's row edits what prints. The set outlives it.
class DataSetRows final : public RowSource {
 public:
  explicit DataSetRows(data::DataSet& rows) : rows_(&rows) {}

  bool hasRows() const override;
  void first() override;
  void next() override;
  bool eof() const override;
  QVariant value(const QString& field) const override;
  QString text(const QString& field) const override;

 private:
  data::DataSet* rows_;
};

}  // namespace vrexa::report
