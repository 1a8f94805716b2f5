#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/report/device.h"

namespace vrexa::report {

// A cell of a report's table: a value as it printed, with the display format it printed with.
struct TableCell {
  QVariant value;  // a number, a date or a text; null: an empty cell
  QString format;  // empty: the value as it is
  bool operator==(const TableCell&) const = default;
};

// The cell as the report prints it (through its display format).
QString cellText(const TableCell& cell);
// Whether a value is written as a number.
bool holdsNumber(const QVariant& value);

enum class TableRowKind { Detail, Summary };

// Receives a report's table in reading order: the report's title lines, the column titles, then
// the rows. Writing into a file, it writes the file whole at finish() and leaves it untouched
// when destroyed without it.
class TableWriter {
 public:
  virtual ~TableWriter() = default;
  virtual void titleLine(const QString& text) = 0;
  virtual void columnTitles(const QStringList& titles) = 0;
  virtual void row(TableRowKind kind, const QVector<TableCell>& cells) = 0;
  virtual void finish() = 0;
};

// The columns of a report's table, read off its printed bands: one column per text element of
// the detail band, left to right, titled by the header band's texts stacked above it; the
// header's other texts are the report's title lines. Sums and other bands' values go to the
// column they stand under, or after the columns when they stand under none.
class TableColumns {
 public:
  // From the first page: the header band and the detail bands printed on it. A page without
  // detail bands gives no columns.
  explicit TableColumns(const Page& firstPage);

  const QStringList& titles() const { return titles_; }
  const QStringList& titleLines() const { return titleLines_; }
  // One cell per column, and for a band other than the detail its values under no column after
  // them. A detail band's element that the first page did not print is refused (vrexa::Error),
  // not dropped.
  QVector<TableCell> cells(const PrintedBand& band) const;

 private:
  struct Column {
    QString element;
    double left;
    double right;
  };
  int columnUnder(const PrintedValue& value) const;
  int detailColumn(qsizetype position, const QString& element) const;
  void readColumns(const Page& page);
  void readHeader(const QVector<PrintedValue>& header);

  QVector<Column> columns_;
  QHash<QString, int> columnOf_;   // by element name
  mutable QVector<int> columnAt_;  // by position in the last detail band
  QStringList titles_;
  QStringList titleLines_;
};

// Turns the pages of a generation into a table for a writer: the company named by the job and
// the first page's header give the title lines and column titles; every detail and summary
// band is a row. Later page headers and the footers repeat nothing and are left out.
class TableDevice : public Device {
 public:
  // The writer is made when a job starts, so that a job that never starts writes nothing.
  using WriterFactory = std::function<std::unique_ptr<TableWriter>(const JobInfo&)>;
  explicit TableDevice(WriterFactory makeWriter);
  ~TableDevice() override;
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  void cancelJob() override;
  bool drawsPages() const override { return false; }

 private:
  WriterFactory makeWriter_;
  std::unique_ptr<TableWriter> writer_;
  std::unique_ptr<TableColumns> columns_;
  QString company_;
  QString title_;
};

enum class TableFormat { Xlsx, Csv };

// The file dialogs' names of the two table files, which also name them where a type is chosen.
inline QString tableFileFilter(TableFormat format) {
  return format == TableFormat::Xlsx ? QStringLiteral("Planilha Excel (*.xlsx)")
                                     : QStringLiteral("Texto separado por ponto e vírgula (*.csv)");
}

// A device that writes the table to a spreadsheet or text file, whole or not at all.
std::unique_ptr<Device> tableFileDevice(const QString& fileName, TableFormat format);

}  // namespace vrexa::report
