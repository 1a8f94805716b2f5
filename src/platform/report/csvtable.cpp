/*
 * Writes table lines as semicolon-separated CSV, with numbers in decimal-comma form and other
 * cells quoted only where needed.
 */
#include "platform/report/csvtable.h"

#include <algorithm>
#include <cmath>

namespace vrexa::report {
namespace {

QString quoted(const QString& field) {
  static const QString needsQuotes = QStringLiteral(";\"\r\n");
  // Fields without a semicolon, quote or line break pass unchanged.
  if (std::none_of(field.cbegin(), field.cend(), [](QChar c) { return needsQuotes.contains(c); }))
    return field;
  QString escaped = field;
  // Inner quotes are doubled: a"b becomes "a""b".
  escaped.replace(u'"', QStringLiteral("\"\""));
  return u'"' + escaped + u'"';
}

QString field(const TableCell& cell) {
  // Null cells give an empty field; numbers are never quoted.
  if (cell.value.isNull()) return {};
  if (holdsNumber(cell.value)) return CsvTableWriter::number(cell.value.toDouble());
  return quoted(cellText(cell));
}

}  // namespace

CsvTableWriter::CsvTableWriter(const QString& fileName) : file_(fileName) {
  file_.write("\xEF\xBB\xBF");
}

QString CsvTableWriter::number(double value) {
  // Whole numbers in full; others to the 15 significant digits a double holds exactly, never
  // in exponent form, which a spreadsheet might read as text.
  if (std::abs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
  const int magnitude = value == 0 ? 0 : int(std::floor(std::log10(std::abs(value))));
  // Example: 1234.5 has magnitude 3, so 11 decimals; trailing zeros and then the point are
  // trimmed, giving 1234,5.
  QString text = QString::number(value, 'f', std::clamp(14 - magnitude, 0, 20));
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  return text.replace(u'.', u',');
}

void CsvTableWriter::writeLine(const QStringList& fields) {
  file_.write((fields.join(u';') + QStringLiteral("\r\n")).toUtf8());
}

void CsvTableWriter::titleLine(const QString& text) {
  writeLine({quoted(text)});
}

void CsvTableWriter::columnTitles(const QStringList& titles) {
  // An empty line separates the title lines from the column titles.
  writeLine({});
  QStringList fields;
  for (const QString& title : titles) fields << quoted(title);
  writeLine(fields);
}

void CsvTableWriter::row(TableRowKind, const QVector<TableCell>& cells) {
  QStringList fields;
  for (const TableCell& cell : cells) fields << field(cell);
  writeLine(fields);
}

void CsvTableWriter::finish() {
  file_.commit();
}

}  // namespace vrexa::report
