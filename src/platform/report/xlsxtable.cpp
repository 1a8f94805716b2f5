/*
 * Writes a report's table into an xlsx workbook through libxlsxwriter. XlsxWorkbook builds the
 * workbook in a temporary folder beside the target file, and commit() copies the finished file
 * into place; a workbook given up before commit leaves the target untouched. Each XlsxTableWriter
 * fills one sheet in the TableWriter order: title lines, bold column titles, then rows. It keeps
 * column widths and per-column number formats as it goes, sets a filter and frozen panes, and may
 * add a chart. A writer made with a file name owns its workbook and commits it at finish(); one
 * handed an existing workbook only adds its sheet, so several writers can share one workbook.
 */
#include "platform/report/xlsxtable.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "platform/core/systemreason.h"
#include "platform/core/wholefile.h"
#include "platform/hostsystem/hostsystem.h"

namespace vrexa::report {
namespace {

// Excel's own limit on a column's width, in characters.
constexpr double kWidestColumn = 80;

// The C library takes char paths, so the path gets native separators and is encoded the way Qt
// encodes file names.
QByteArray localPath(const QString& path) {
  return QFile::encodeName(QDir::toNativeSeparators(path));
}

// One section of a number mask: the digit places and grouping in the spreadsheet's spelling,
// the literal text around them escaped.
QString numberSection(const QString& section) {
  // Only the first run of "#0,." characters is the digit core. Example "R$ #,##0.00": 'R' becomes
  // "\R", '$' and the blank stay, and the core splits at the point into "#,##0" and "00", giving
  // "\R$ #,##0.00". A digit after the core, as in "0 x 0", is escaped as literal text.
  QString out, core;
  bool coreDone = false;
  const auto flushCore = [&] {
    if (core.isEmpty()) return;
    const qsizetype point = core.indexOf(u'.');
    const QString whole = point < 0 ? core : core.left(point);
    const QString fraction = point < 0 ? QString() : core.mid(point + 1);
    const int zeros = int(whole.count(u'0'));
    // With grouping, the whole part is "#,##" plus its zeros or a '#'. Example: "#,##" has no zero
    // and becomes "#,###".
    if (whole.contains(u','))
      out += QStringLiteral("#,##") + (zeros > 0 ? QString(zeros, u'0') : QStringLiteral("#"));
    else
      out += zeros > 0 ? QString(zeros, u'0') : QStringLiteral("#");
    // The fraction keeps its count of zeros and then of hashes, whatever order they came in.
    // Example: ".#0" becomes ".0#".
    if (point >= 0)
      out += u'.' + QString(fraction.count(u'0'), u'0') + QString(fraction.count(u'#'), u'#');
    core.clear();
    coreDone = true;
  };
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!coreDone && QStringLiteral("#0,.").contains(c)) {
      core += c;
      continue;
    }
    flushCore();
    // Text in single or double quotes is written in double quotes. A quote left unclosed runs to
    // the end of the section.
    if (c == u'"' || c == u'\'') {
      const qsizetype end = section.indexOf(c, i + 1);
      const QString text = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
      out += u'"' + text + u'"';
      i = end < 0 ? section.size() : end;
    } else if (QStringLiteral("-+()$ ").contains(c)) {
      out += c;
    } else {
      out += u'\\' + c;
    }
  }
  flushCore();
  return out;
}

// Turns the library's errors into the message shown to the user. An error not listed keeps its
// number.
QString reason(lxw_error error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("memória insuficiente");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("um texto passa dos 32.767 caracteres que uma célula comporta");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return QStringLiteral("o relatório passa das linhas ou colunas que uma planilha comporta");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_FILE_ADD:
      return QStringLiteral(
          "a planilha não pôde ser montada na pasta temporária; o disco pode "
          "estar cheio");
    default:
      return QStringLiteral("erro %1 ao montar a planilha").arg(int(error));
  }
}

bool isDate(const QVariant& value) {
  return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

// A bare date is taken at the start of its day, and milliseconds go into the fractional seconds.
lxw_datetime spreadsheetDateTime(const QVariant& value) {
  const QDateTime at =
      value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
  const QDate date = at.date();
  const QTime time = at.time();
  return {date.year(), date.month(),  date.day(),
          time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

// A sheet's name: at most 31 characters, none of []:*?/\.
QByteArray sheetName(const JobInfo& job) {
  // Example: "Vendas: Mês/Ano" becomes "Vendas_ Mês_Ano". The name is cut to 31 characters before
  // trimming, edge apostrophes are removed, and a name left empty becomes "Relatório".
  QString name = job.document.shortName.isEmpty() ? job.documentName : job.document.shortName;
  for (QChar& c : name)
    if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
  name = name.left(31).trimmed();
  while (name.startsWith(u'\'')) name.remove(0, 1);
  while (name.endsWith(u'\'')) name.chop(1);
  return (name.isEmpty() ? QStringLiteral("Relatório") : name).toUtf8();
}

}  // namespace

// A date mask has only "nn" (in any case) replaced by "mm". A number mask is converted section by
// section, and trailing empty sections are dropped, keeping at least one: "0;;" becomes "0".
QString spreadsheetFormat(const QString& displayFormat, bool date) {
  if (date) {
    QString out = displayFormat;
    return out.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
  }
  QStringList sections;
  for (const QString& section : displayFormat.split(u';')) sections << numberSection(section);
  while (sections.size() > 1 && sections.last().isEmpty()) sections.removeLast();
  return sections.join(u';');
}

// Beside the target, as every output's partial file is: a process killed midway leaves its
// parts there, where the user sees them, not piling up unseen in the temporary folder.
XlsxWorkbook::XlsxWorkbook(QString fileName, const DocumentInfo& document)
    : fileName_(std::move(fileName)), work_(fileName_ + QStringLiteral("-XXXXXX")) {
  // Each library call in this file runs inside a hostsystem::CNumericScope. The target is checked
  // before any work folder or workbook is made.
  const hostsystem::CNumericScope cNumbers;
  checkTargetFolder(fileName_);
  checkPlainFileTarget(fileName_);
  if (!work_.isValid())
    throw cannotWrite(fileName_, QStringLiteral("não foi possível criar uma pasta temporária"));
  // This is kept in a member, not a temporary, so the tmpdir pointer in the options stays valid
  // after the constructor. In constant-memory mode each row is written out as the next one starts.
  workPath_ = localPath(work_.path());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = workPath_.data();
  workbook_ = workbook_new_opt(localPath(work_.filePath("table.xlsx")).constData(), &options);
  // A null workbook is reported as a memory shortage.
  if (!workbook_) throw cannotWrite(fileName_, reason(LXW_ERROR_MEMORY_MALLOC_FAILED));
  bold_ = workbook_add_format(workbook_);
  format_set_bold(bold_);
  // These members hold the UTF-8 bytes that the properties point to.
  title_ = document.title.toUtf8();
  company_ = document.company.toUtf8();
  lxw_doc_properties properties{};
  properties.title = title_.data();
  properties.company = company_.data();
  check(workbook_set_properties(workbook_, &properties));
}

XlsxWorkbook::~XlsxWorkbook() {
  // After commit() the pointer is null, because workbook_close already released the workbook. Only
  // a workbook given up midway is freed here.
  if (!workbook_) return;
  const hostsystem::CNumericScope cNumbers;
  // The library closes a sheet's row file only as it assembles the workbook: a workbook given up
  // midway would keep them open, and Windows its work folder with them.
  for (lxw_worksheet* sheet : std::as_const(sheets_))
    if (sheet->optimize_tmpfile) std::fclose(sheet->optimize_tmpfile);
  lxw_workbook_free(workbook_);
}

lxw_worksheet* XlsxWorkbook::addSheet(QString& name) {
  const hostsystem::CNumericScope cNumbers;
  const QString wanted = name;
  // A taken name gets a number, compared without regard to case. Example: a second "Vendas"
  // becomes "Vendas 2". The base is cut to 31 minus the blank and the digits, so with n = 2 it
  // keeps 29 characters. The caller's name is changed so that chart ranges use the name the sheet
  // really has.
  for (int n = 2; sheetNames_.contains(name, Qt::CaseInsensitive); ++n)
    name = wanted.left(31 - 1 - QString::number(n).size()) + u' ' + QString::number(n);
  sheetNames_ << name;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.toUtf8().constData());
  if (!sheet) throw cannotWrite(fileName_, reason(LXW_ERROR_MEMORY_MALLOC_FAILED));
  sheets_ << sheet;
  return sheet;
}

void XlsxWorkbook::check(int error) const {
  if (error != LXW_NO_ERROR) throw cannotWrite(fileName_, reason(lxw_error(error)));
}

void XlsxWorkbook::commit() {
  const hostsystem::CNumericScope cNumbers;
  // The pointer is cleared before closing, so the destructor never frees it again, even if closing
  // fails.
  const lxw_error closed = workbook_close(std::exchange(workbook_, nullptr));
  check(closed);
  QFile built(work_.filePath("table.xlsx"));
  if (!built.open(QIODevice::ReadOnly)) throw cannotWrite(fileName_, systemReason(built));
  // The built file is copied in 64 KiB chunks through WholeFile. Only out.commit() puts it at the
  // target, and a read error found after the loop throws before that.
  WholeFile out(fileName_);
  while (!built.atEnd()) out.write(built.read(1 << 16));
  if (built.error() != QFileDevice::NoError) throw cannotWrite(fileName_, systemReason(built));
  out.commit();
}

// This writer owns its workbook, so finish() commits it.
XlsxTableWriter::XlsxTableWriter(QString fileName, const JobInfo& job)
    : own_(std::make_unique<XlsxWorkbook>(std::move(fileName), job.document)),
      workbook_(*own_),
      sheetName_(QString::fromUtf8(sheetName(job))),
      sheet_(workbook_.addSheet(sheetName_)) {}

// This writer shares a workbook owned elsewhere. Its finish() does not commit, so the owner
// commits after every writer has finished.
XlsxTableWriter::XlsxTableWriter(XlsxWorkbook& workbook, const JobInfo& job)
    : workbook_(workbook),
      sheetName_(QString::fromUtf8(sheetName(job))),
      sheet_(workbook_.addSheet(sheetName_)) {}

XlsxTableWriter::~XlsxTableWriter() = default;

void XlsxTableWriter::check(int error) const {
  workbook_.check(error);
}

// Formats are made once per display format: a workbook keeps each one it is given.
lxw_format* XlsxTableWriter::formatFor(const QString& displayFormat, bool date) {
  // Dates and numbers are cached apart, because the same mask converts differently for each.
  QHash<QString, lxw_format*>& formats = date ? dateFormats_ : numberFormats_;
  const auto found = formats.constFind(displayFormat);
  if (found != formats.cend()) return *found;
  lxw_format* format = nullptr;
  const QString mask =
      date && displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy") : displayFormat;
  // An empty number mask caches a null format, which the library writes as General. A date without
  // a mask gets "dd/mm/yyyy".
  if (!mask.isEmpty()) {
    format = workbook_add_format(workbook_.handle());
    format_set_num_format(format, spreadsheetFormat(mask, date).toUtf8().constData());
  }
  formats.insert(displayFormat, format);
  return format;
}

void XlsxTableWriter::widen(int column, qsizetype characters, double factor) {
  if (column >= widths_.size()) widths_.resize(column + 1, 0);
  // Widths only grow and are capped at 80. Example: a 10-character title with factor 1.2 needs 10
  // × 1.2 + 2 = 14.
  widths_[column] = std::max(widths_[column], std::min(kWidestColumn, characters * factor + 2));
}

XlsxTableWriter::ColumnFormat& XlsxTableWriter::columnFormat(int column,
                                                             const QString& displayFormat,
                                                             bool date) {
  if (column >= columnFormats_.size()) columnFormats_.resize(column + 1);
  ColumnFormat& last = columnFormats_[column];
  // A change of format for the column fetches the new format and drops the cached widths, since
  // the printed length depends on the format.
  if (!last.known || last.date != date || last.displayFormat != displayFormat) {
    last.known = true;
    last.date = date;
    last.displayFormat = displayFormat;
    last.format = formatFor(displayFormat, date);
    last.numberWidths.clear();
  }
  return last;
}

// The printed length of each numeric value is cached per column, so repeated values are formatted
// only once.
qsizetype XlsxTableWriter::printedWidth(ColumnFormat& column, const TableCell& cell) {
  const double number = cell.value.toDouble();
  const auto found = column.numberWidths.constFind(number);
  if (found != column.numberWidths.cend()) return *found;
  return *column.numberWidths.insert(number, cellText(cell).size());
}

void XlsxTableWriter::write(int column, const TableCell& cell) {
  // A null value leaves the cell empty and the column's width as it was.
  if (cell.value.isNull()) return;
  if (holdsNumber(cell.value)) {
    ColumnFormat& format = columnFormat(column, cell.format, false);
    widen(column, printedWidth(format, cell));
    check(worksheet_write_number(sheet_, row_, column, cell.value.toDouble(), format.format));
  } else if (isDate(cell.value)) {
    widen(column, cellText(cell).size());
    lxw_datetime at = spreadsheetDateTime(cell.value);
    check(worksheet_write_datetime(sheet_, row_, column, &at,
                                   columnFormat(column, cell.format, true).format));
  } else {
    const QString text = cellText(cell);
    widen(column, text.size());
    // Text goes in as formatted, without a cell format.
    check(worksheet_write_string(sheet_, row_, column, text.toUtf8().constData(), nullptr));
  }
}

void XlsxTableWriter::titleLine(const QString& text) {
  const hostsystem::CNumericScope cNumbers;
  // Each title line takes one row, in the first column.
  check(worksheet_write_string(sheet_, row_++, 0, text.toUtf8().constData(), nullptr));
}

void XlsxTableWriter::columnTitles(const QStringList& titles) {
  const hostsystem::CNumericScope cNumbers;
  if (row_ > 0) ++row_;  // a blank row between the title lines and the table
  // The title row is the header of the filter and the name row of the chart series.
  titleRow_ = row_;
  titles_ = titles;
  for (int column = 0; column < titles.size(); ++column) {
    widen(column, titles[column].size(), 1.2);
    check(worksheet_write_string(sheet_, row_, column, titles[column].toUtf8().constData(),
                                 workbook_.bold()));
  }
  ++row_;
}

void XlsxTableWriter::row(TableRowKind kind, const QVector<TableCell>& cells) {
  const hostsystem::CNumericScope cNumbers;
  // A summary row triggers the filter first, while the last detail row is still the one being
  // written.
  if (kind != TableRowKind::Detail) setFilter();
  for (int column = 0; column < cells.size(); ++column) write(column, cells[column]);
  if (kind == TableRowKind::Detail) lastDetailRow_ = row_;
  ++row_;
}

// The filter covers the column titles and the detail rows. In constant-memory mode it must be
// set while the last detail row is still the row being written.
void XlsxTableWriter::setFilter() {
  // Runs once. Panes freeze below the titles. The filter runs from the title row to the last
  // detail row, or covers the title row alone when there was no detail. It spans the columns that
  // were widened, and when none were, there is no filter.
  if (filterSet_ || titleRow_ < 0) return;
  filterSet_ = true;
  worksheet_freeze_panes(sheet_, titleRow_ + 1, 0);
  if (!widths_.isEmpty())
    check(worksheet_autofilter(sheet_, titleRow_, 0, std::max(titleRow_, lastDetailRow_),
                               widths_.size() - 1));
}

void XlsxTableWriter::finish() {
  const hostsystem::CNumericScope cNumbers;
  for (int column = 0; column < widths_.size(); ++column)
    check(worksheet_set_column(sheet_, column, column, widths_[column], nullptr));
  setFilter();
  // Only an owned workbook is committed here.
  if (own_) own_->commit();
}

void XlsxTableWriter::addChart(const XlsxChart& chart) {
  const hostsystem::CNumericScope cNumbers;
  // A chart needs at least one detail row. On an owning writer it must come before finish(), which
  // commits the workbook.
  if (titleRow_ < 0 || lastDetailRow_ <= titleRow_) return;  // no row to draw
  lxw_chart* native = workbook_add_chart(
      workbook_.handle(), chart.type == XlsxChart::Type::Lines ? LXW_CHART_LINE : LXW_CHART_COLUMN);
  const QByteArray sheet = sheetName_.toUtf8();
  // Each value column becomes a series over the detail rows. Its categories come from the category
  // column, and its name from the title cell above it.
  const int first = titleRow_ + 1;
  for (int column : chart.valueColumns) {
    lxw_chart_series* series = chart_add_series(native, nullptr, nullptr);
    chart_series_set_categories(series, sheet.constData(), first, chart.categoryColumn,
                                lastDetailRow_, chart.categoryColumn);
    chart_series_set_values(series, sheet.constData(), first, column, lastDetailRow_, column);
    chart_series_set_name_range(series, sheet.constData(), titleRow_, column);
  }
  const QByteArray title = chart.title.toUtf8(), axis = chart.valueAxis.toUtf8();
  chart_title_set_name(native, title.constData());
  chart_axis_set_name(native->y_axis, axis.constData());
  if (!chart.categoryFormat.isEmpty())
    chart_axis_set_num_format(native->x_axis,
                              spreadsheetFormat(chart.categoryFormat, true).toUtf8().constData());
  chart_legend_set_position(native, LXW_CHART_LEGEND_BOTTOM);
  lxw_chart_options placing{};
  placing.x_scale = 1.6;
  placing.y_scale = 1.4;
  // Below the table, clear of the totals row; the sheet prints across, table and chart within
  // the page's width.
  check(worksheet_insert_chart_opt(sheet_, row_ + 1, 0, native, &placing));
  worksheet_set_landscape(sheet_);
  // The chart fits one page across, with no limit on the number of pages down.
  worksheet_fit_to_pages(sheet_, 1, 0);
}

}  // namespace vrexa::report
