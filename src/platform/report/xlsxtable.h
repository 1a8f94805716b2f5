#pragma once

#include <QHash>
#include <QTemporaryDir>
#include <QVector>

#include "platform/report/table.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vrexa::report {

// A report's display format in a spreadsheet's words: "#,0;-#,0" is "#,##0;-#,##0" there,
// "dd/mm/yyyy" stays, minutes ("nn") are "mm".
QString spreadsheetFormat(const QString& displayFormat, bool isDate);

// A table as an Excel workbook of one sheet named after the report: the title lines, the column
// titles in bold and frozen above the rows, a filter over the detail rows, columns as wide as
// their longest value, the report's title and company as the document's properties. Numbers
// and dates are written as such, with the report's display format. The workbook is built row by
// row in the spreadsheet library's constant-memory mode, in a temporary folder beside the target,
// and copied over the target whole at finish().
class XlsxTableWriter : public TableWriter {
 public:
  XlsxTableWriter(QString fileName, const JobInfo& job);
  ~XlsxTableWriter() override;
  void titleLine(const QString& text) override;
  void columnTitles(const QStringList& titles) override;
  void row(TableRowKind kind, const QVector<TableCell>& cells) override;
  void finish() override;

 private:
  void check(int error) const;
  // What a column wrote last: its display format and the workbook format made of it, and the
  // printed widths of its numbers under that format (a day's counts repeat the same few
  // values). A column keeps one format from row to row, so most cells need no lookup at all.
  struct ColumnFormat {
    bool known = false;
    bool date = false;
    QString displayFormat;
    lxw_format* format = nullptr;
    QHash<double, qsizetype> numberWidths;
  };

  lxw_format* formatFor(const QString& displayFormat, bool date);
  ColumnFormat& columnFormat(int column, const QString& displayFormat, bool date);
  void write(int column, const TableCell& cell);
  void widen(int column, qsizetype characters, double factor = 1);
  qsizetype printedWidth(ColumnFormat& column, const TableCell& cell);
  void setProperties(const JobInfo& job);
  void setFilter();

  QString fileName_;
  QTemporaryDir work_;
  QByteArray workPath_;
  QByteArray title_, company_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  QHash<QString, lxw_format*> numberFormats_;
  QHash<QString, lxw_format*> dateFormats_;
  QVector<ColumnFormat> columnFormats_;
  QVector<double> widths_;
  int row_ = 0;
  int titleRow_ = -1;
  int lastDetailRow_ = -1;
  bool filterSet_ = false;
};

}  // namespace vrexa::report
