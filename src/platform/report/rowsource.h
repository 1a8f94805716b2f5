#pragma once

#include <QString>
#include <QVariant>

namespace vrexa::report {

// The rows a report prints, walked one at a time. The engine knows no database: whatever holds
// the rows (a data set of the data layer, a test's table) shows them through this.
class RowSource {
 public:
  virtual ~RowSource() = default;

  // Open and holding at least one row.
  virtual bool hasRows() const = 0;
  virtual void first() = 0;
  virtual void next() = 0;
  virtual bool eof() const = 0;

  // The current row's value of a field, and the field's own text of it; both throw
  // vrexa::Error for an unknown field.
  virtual QVariant value(const QString& field) const = 0;
  virtual QString text(const QString& field) const = 0;
};

}  // namespace vrexa::report
