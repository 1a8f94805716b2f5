#pragma once

#include <memory>

#include "platform/core/wholefile.h"
#include "platform/report/table.h"

namespace vrexa::report {

// A table as text that a spreadsheet set up for Brazil opens without asking: UTF-8 with a
// byte-order mark, fields separated by ";", lines ended by CR LF, numbers with a decimal comma
// and no thousands separator, dates as the report prints them. A field that holds ";", a quote
// or a line break is quoted.
class CsvTableWriter : public TableWriter {
 public:
  explicit CsvTableWriter(const QString& fileName);
  void titleLine(const QString& text) override;
  void columnTitles(const QStringList& titles) override;
  void row(TableRowKind kind, const QVector<TableCell>& cells) override;
  void finish() override;

  // A number as the file writes it.
  static QString number(double value);

 private:
  void writeLine(const QStringList& fields);

  WholeFile file_;
};

}  // namespace vrexa::report
