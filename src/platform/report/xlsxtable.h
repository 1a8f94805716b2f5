#pragma once

#include <QHash>
#include <QTemporaryDir>
#include <QVector>
#include <memory>

#include "platform/report/table.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
struct lxw_chart;

namespace vrexa::report {

// A report's display format in a spreadsheet's words: "#,0;-#,0" is "#,##0;-#,##0" there,
// "dd/mm/yyyy" stays, minutes ("nn") are "mm".
QString spreadsheetFormat(const QString& displayFormat, bool isDate);

// An Excel workbook built in the spreadsheet library's constant-memory mode, in a work folder
// beside its target, and copied over its target whole at commit(); destroyed without it, the target
// stays as it was. Its sheets are written by table writers, one sheet each.
class XlsxWorkbook {
 public:
  XlsxWorkbook(QString fileName, const DocumentInfo& document);
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  const QString& fileName() const { return fileName_; }
  // A new sheet; a name already taken gets a number after it, and `name` says which it got.
  lxw_worksheet* addSheet(QString& name);
  lxw_workbook* handle() { return workbook_; }
  lxw_format* bold() const { return bold_; }
  // Throws the file's vrexa::Error for a failure code of the spreadsheet library.
  void check(int error) const;
  void commit();

 private:
  QString fileName_;
  QTemporaryDir work_;
  QByteArray workPath_;
  QByteArray title_, company_;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* bold_ = nullptr;
  QStringList sheetNames_;
  QVector<lxw_worksheet*> sheets_;
};

// A native chart of a table's detail rows: the categories from one column, a series from each
// of the others, named by its column's title.
struct XlsxChart {
  enum class Type { Lines, Columns };
  Type type = Type::Lines;
  QString title;
  QString valueAxis;
  int categoryColumn = 0;
  QString categoryFormat;  // a display format for the category axis ("dd/mm"); empty: as written
  QVector<int> valueColumns;
};

// A table as a sheet of an Excel workbook, named after the report: the title lines, the column
// titles in bold and frozen above the rows, a filter over the detail rows, columns as wide as
// their longest value. Numbers and dates are written as such, with the report's display format.
// Made with a file name, it is the one sheet of a workbook of its own with the report's title
// and company as the document's properties, written at finish().
// The library prints the package's numbers (widths, margins, values) through the C runtime:
// each call into it runs with C numbers on the calling thread.
class XlsxTableWriter : public TableWriter {
 public:
  XlsxTableWriter(QString fileName, const JobInfo& job);
  XlsxTableWriter(XlsxWorkbook& workbook, const JobInfo& job);
  ~XlsxTableWriter() override;
  void titleLine(const QString& text) override;
  void columnTitles(const QStringList& titles) override;
  void row(TableRowKind kind, const QVector<TableCell>& cells) override;
  void finish() override;
  // Adds a chart of the detail rows written so far, below the table, and lays the sheet out
  // across the page for printing.
  void addChart(const XlsxChart& chart);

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
  void setFilter();

  std::unique_ptr<XlsxWorkbook> own_;
  XlsxWorkbook& workbook_;
  QString sheetName_;
  lxw_worksheet* sheet_ = nullptr;
  QStringList titles_;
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
