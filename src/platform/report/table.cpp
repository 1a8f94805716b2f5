#include "platform/report/table.h"

#include <algorithm>

#include "platform/core/error.h"
#include "platform/report/csvtable.h"
#include "platform/report/displayformat.h"
#include "platform/report/xlsxtable.h"

namespace vrexa::report {
namespace {

// Frames that share less than this across are side by side, not one above the other.
constexpr double kOverlapMm = 0.1;

double overlapAcross(const QRectF& a, double left, double right) {
  return std::min(a.right(), right) - std::max(a.left(), left);
}

// A header text stands over a column when the two share a quarter of the narrower one across:
// neighbouring frames often overlap by a hair where their rules meet.
bool standsOver(const QRectF& text, double left, double right) {
  const double narrower = std::min(text.width(), right - left);
  return overlapAcross(text, left, right) > std::max(kOverlapMm, narrower / 4);
}

bool byTopThenLeft(const PrintedValue* a, const PrintedValue* b) {
  if (a->rectMm.top() != b->rectMm.top()) return a->rectMm.top() < b->rectMm.top();
  return a->rectMm.left() < b->rectMm.left();
}

bool byLeft(const PrintedValue* a, const PrintedValue* b) {
  return a->rectMm.left() < b->rectMm.left();
}

// The texts of the values in the order given, between single blanks.
QString joined(QVector<const PrintedValue*> values,
               bool (*order)(const PrintedValue*, const PrintedValue*)) {
  std::stable_sort(values.begin(), values.end(), order);
  QStringList texts;
  for (const PrintedValue* value : values) {
    const QString text = cellText({value->value, value->format}).trimmed();
    if (!text.isEmpty()) texts << text;
  }
  return texts.join(u' ');
}

}  // namespace

QString cellText(const TableCell& cell) {
  // A date printed without a format reads as the short date, as the workbook shows it.
  const bool date =
      cell.value.typeId() == QMetaType::QDate || cell.value.typeId() == QMetaType::QDateTime;
  const QString mask = date && cell.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : cell.format;
  const QString formatted = formatValue(cell.value, mask);
  return formatted.isNull() ? cell.value.toString() : formatted;
}

bool holdsNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

TableColumns::TableColumns(const Page& firstPage) {
  readColumns(firstPage);
  for (const PrintedBand& band : firstPage.bands) {
    if (band.kind == BandKind::PageHeader) {
      readHeader(band.values);
      break;
    }
  }
  if (titles_.size() != columns_.size()) titles_.resize(columns_.size());
}

void TableColumns::readColumns(const Page& page) {
  for (const PrintedBand& band : page.bands) {
    if (band.kind != BandKind::Detail) continue;
    for (const PrintedValue& value : band.values) {
      const bool known = std::any_of(columns_.cbegin(), columns_.cend(),
                                     [&](const Column& c) { return c.element == value.element; });
      if (!known) columns_.append({value.element, value.rectMm.left(), value.rectMm.right()});
    }
  }
  std::stable_sort(columns_.begin(), columns_.end(),
                   [](const Column& a, const Column& b) { return a.left < b.left; });
  for (int i = 0; i < columns_.size(); ++i) columnOf_.insert(columns_[i].element, i);
}

// A column's title is the stack of header texts above it: from the lowest text over the column,
// upwards while each next text lies within a line of the one below it. What no column takes is
// a title line of the report, read line by line.
void TableColumns::readHeader(const QVector<PrintedValue>& header) {
  QVector<bool> used(header.size(), false);
  for (const Column& column : columns_) {
    QVector<int> over;
    for (int i = 0; i < header.size(); ++i)
      if (standsOver(header[i].rectMm, column.left, column.right)) over << i;
    std::sort(over.begin(), over.end(),
              [&](int a, int b) { return header[a].rectMm.bottom() > header[b].rectMm.bottom(); });
    QVector<const PrintedValue*> stack;
    double top = 0;
    for (int i : over) {
      const QRectF& r = header[i].rectMm;
      if (!stack.isEmpty() && r.bottom() < top - r.height()) break;
      top = stack.isEmpty() ? r.top() : std::min(top, r.top());
      stack << &header[i];
      used[i] = true;
    }
    titles_ << joined(stack, byTopThenLeft);
  }
  QVector<const PrintedValue*> rest;
  for (int i = 0; i < header.size(); ++i)
    if (!used[i]) rest << &header[i];
  std::sort(rest.begin(), rest.end(), byTopThenLeft);
  QVector<const PrintedValue*> line;
  const auto endLine = [&] {
    const QString text = joined(line, byLeft);
    if (!text.isEmpty()) titleLines_ << text;
    line.clear();
  };
  for (const PrintedValue* value : rest) {
    const QRectF& first = line.isEmpty() ? value->rectMm : line.first()->rectMm;
    const double middle = value->rectMm.center().y();
    if (middle < first.top() || middle > first.bottom()) endLine();
    line << value;
  }
  endLine();
}

// The column with the most of the frame above it, or none.
int TableColumns::columnUnder(const PrintedValue& value) const {
  int best = -1;
  double bestOverlap = kOverlapMm;
  for (int i = 0; i < columns_.size(); ++i) {
    const double overlap = overlapAcross(value.rectMm, columns_[i].left, columns_[i].right);
    if (overlap > bestOverlap) best = i, bestOverlap = overlap;
  }
  return best;
}

// Every detail band prints its values in the same order: the column of each position is
// remembered, and looked up by name again only where the element differs.
int TableColumns::detailColumn(qsizetype position, const QString& element) const {
  if (position < columnAt_.size()) {
    const int last = columnAt_[position];
    if (last >= 0 && columns_[last].element == element) return last;
  } else {
    columnAt_.resize(position + 1, -1);
  }
  return columnAt_[position] = columnOf_.value(element, -1);
}

QVector<TableCell> TableColumns::cells(const PrintedBand& band) const {
  QVector<TableCell> out(columns_.size());
  if (band.kind == BandKind::Detail) {
    for (qsizetype i = 0; i < band.values.size(); ++i) {
      const PrintedValue& value = band.values[i];
      const int column = detailColumn(i, value.element);
      if (column < 0)
        throw Error(QStringLiteral("A planilha do relatório não pode ser montada: o elemento %1 "
                                   "do detalhe não saiu na primeira página.")
                        .arg(value.element));
      out[column] = {value.value, value.format};
    }
    return out;
  }
  // Another band's value goes under the column it stands over; one that stands over none, or
  // over a column already taken, goes after the columns, left to right, rather than be lost.
  QVector<bool> taken(columns_.size(), false);
  QVector<const PrintedValue*> beyond;
  for (const PrintedValue& value : band.values) {
    const int column = columnUnder(value);
    if (column < 0 || taken[column]) {
      beyond << &value;
      continue;
    }
    taken[column] = true;
    out[column] = {value.value, value.format};
  }
  std::stable_sort(beyond.begin(), beyond.end(), byLeft);
  for (const PrintedValue* value : beyond) out.append({value->value, value->format});
  return out;
}

TableDevice::TableDevice(WriterFactory makeWriter) : makeWriter_(std::move(makeWriter)) {}
TableDevice::~TableDevice() = default;

void TableDevice::startJob(const JobInfo& job) {
  columns_.reset();
  company_ = job.document.company;
  title_ = job.document.title;
  writer_ = makeWriter_(job);
}

void TableDevice::receivePage(const Page& page) {
  if (!page.valuesKept)
    throw Error(QStringLiteral(
        "Este arquivo de relatório foi gravado por uma versão anterior do programa, que não "
        "guardava os valores do relatório; gere o relatório novamente para gravar a planilha."));
  if (!columns_) {
    columns_ = std::make_unique<TableColumns>(page);
    if (!company_.isEmpty()) writer_->titleLine(company_);
    // A page without a header (a day without rows) still says what the file is.
    if (columns_->titleLines().isEmpty() && !title_.isEmpty()) writer_->titleLine(title_);
    for (const QString& line : columns_->titleLines()) writer_->titleLine(line);
    writer_->columnTitles(columns_->titles());
  }
  for (const PrintedBand& band : page.bands) {
    if (band.kind == BandKind::Detail)
      writer_->row(TableRowKind::Detail, columns_->cells(band));
    else if (band.kind == BandKind::Summary)
      writer_->row(TableRowKind::Summary, columns_->cells(band));
  }
}

void TableDevice::endJob() {
  const std::unique_ptr<TableWriter> writer = std::move(writer_);
  if (!columns_ && writer) writer->columnTitles({});
  if (writer) writer->finish();
}

void TableDevice::cancelJob() {
  writer_.reset();
}

std::unique_ptr<Device> tableFileDevice(const QString& fileName, TableFormat format) {
  return std::make_unique<TableDevice>(
      [fileName, format](const JobInfo& job) -> std::unique_ptr<TableWriter> {
        if (format == TableFormat::Csv) return std::make_unique<CsvTableWriter>(fileName);
        return std::make_unique<XlsxTableWriter>(fileName, job);
      });
}

}  // namespace vrexa::report
