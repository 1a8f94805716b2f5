/*
 * Turns a period summary table into printed or tabular output. periodSummaryReport loads the
 * ppResumo layout and writes the heading. It then builds header boxes, detail fields and a totals
 * line from one shared set of column widths, and fills the chart. The detail band reads the rows,
 * without the totals row, from a data set with fields C0, C1 and so on. writePeriodTable sends the
 * same table, totals row included, to a table writer instead. A column's kind comes from its
 * format: empty means text, a 'y' means a date, anything else a count.
 */
#include "reports/r211/r211periodreport.h"

#include <algorithm>

#include "platform/data/clientdataset.h"
#include "platform/report/displayformat.h"
#include "platform/reportdata/datasetrows.h"
#include "reports/r211/r211report.h"

namespace vrexa::r211 {

namespace {

// The table's frame across the page, as the day's report's heading frame.
constexpr double kLeft = 0.794, kRight = 195.263;
// These are millimetres, as every setRectMm call here takes them.
constexpr double kHeaderTop = 40.481, kHeaderHeight = 8.731;
// fillChart gives its series these two colours in turn, by series index modulo two.
const QColor kPhColor(0xc0, 0x39, 0x2b);
const QColor kMaturationColor(0x2e, 0x6d, 0xa4);

// The detail fields and the rows' data set share these names, so table column c is field "C<c>" in
// both.
QString columnField(int column) {
  return QStringLiteral("C%1").arg(column);
}

bool isText(const R211PeriodTable& table, int column) {
  return table.formats[column].isEmpty();
}

// Text columns (the chamber's description) get room for their words, the date its own width,
// and the counts share the rest, never wider than the day's count columns.
QVector<double> columnWidths(const R211PeriodTable& table) {
  // For example, the days table with 6 destinations has 14 columns. The date takes 17 mm, and each
  // of the 13 shared columns gets min(18.5, (194.469 - 17) / 13), about 13.65 mm.
  QVector<double> widths(table.titles.size(), 0);
  double fixed = 0;
  int shared = 0;
  for (int c = 0; c < widths.size(); ++c) {
    if (table.titles[c] == QStringLiteral("Descrição"))
      widths[c] = 42;
    else if (isText(table, c))
      widths[c] = 13.75;
    else if (table.formats[c].contains(u'y'))
      widths[c] = 17;
    else
      ++shared;
    fixed += widths[c];
  }
  // With no shared column, each is 0 and nothing is divided. Every zero width belongs to a shared
  // column, so the loop below leaves the fixed widths alone.
  const double each = shared ? std::min(18.5, (kRight - kLeft - fixed) / shared) : 0;
  for (double& w : widths)
    if (w == 0) w = each;
  return widths;
}

// A title that does not fit its column on one line is split at the blank nearest its middle.
QStringList titleLines(const QString& title, double widthMm) {
  // Each character is estimated at 1.45 mm plus 1 mm of padding. A single-word title stays on one
  // line even when too wide. For example, "Habilitados Abate" (17 characters, 24.65 mm) is too
  // wide for 13.65 mm and splits at its only blank into "Habilitados" and "Abate".
  if (title.size() * 1.45 <= widthMm - 1 || !title.contains(u' ')) return {title};
  qsizetype best = -1;
  // Only a strictly closer blank replaces the best one, so a tie keeps the earlier blank.
  for (qsizetype i = 0; i < title.size(); ++i)
    if (title[i] == u' ' &&
        (best < 0 || std::abs(i - title.size() / 2) < std::abs(best - title.size() / 2)))
      best = i;
  return {title.left(best), title.mid(best + 1)};
}

void addHeader(report::Band& header, const R211PeriodTable& table, const QVector<double>& widths) {
  double left = kLeft;
  for (int c = 0; c < table.titles.size(); ++c) {
    auto& box = header.add<report::Box>(QStringLiteral("ppResumoCaixa%1").arg(c));
    box.setRectMm(QRectF(left, kHeaderTop, widths[c], kHeaderHeight));
    const QStringList lines = titleLines(table.titles[c], widths[c]);
    for (int l = 0; l < lines.size(); ++l) {
      auto& label = header.add<report::Label>(QStringLiteral("ppResumoTitulo%1_%2").arg(c).arg(l));
      label.caption = lines[l];
      label.alignment = Qt::AlignHCenter;
      // A single line sits at 43.127 mm. Two lines start at 41.542 and step 3.175, putting the
      // second at 44.717.
      const double top = lines.size() == 1 ? 43.127 : 41.542 + 3.175 * l;
      label.setRectMm(QRectF(left + 0.5, top, widths[c] - 1, 3.704));
    }
    left += widths[c];
  }
}

// Counts and dates to the right, as the day's report prints them; the description to the left.
Qt::Alignment columnAlignment(const R211PeriodTable& table, int column) {
  if (!isText(table, column)) return Qt::AlignRight;
  return table.titles[column] == QStringLiteral("Descrição") ? Qt::AlignLeft : Qt::AlignHCenter;
}

void addDetail(report::Band& detail, const R211PeriodTable& table, const QVector<double>& widths) {
  double left = kLeft;
  // The loop runs one past the last column so that a final rule closes the table's right edge;
  // that last pass adds only the rule.
  for (int c = 0; c <= table.titles.size(); ++c) {
    auto& rule = detail.add<report::Line>(QStringLiteral("ppResumoRegua%1").arg(c));
    rule.edge = report::Line::Edge::Left;
    rule.followsBand = true;
    rule.setRectMm(QRectF(left, 0, 1, 3.969));
    if (c == table.titles.size()) break;
    auto& value = detail.add<report::FieldText>(QStringLiteral("ppResumoValor%1").arg(c));
    value.field = columnField(c);
    value.displayFormat = table.formats[c];
    value.alignment = columnAlignment(table, c);
    value.setRectMm(QRectF(left + 0.6, 0.262, widths[c] - 1.2, 3.704));
    left += widths[c];
  }
}

// The totals are the table's own last row: its rates are those of the sums, not sums of rates.
void addTotals(report::Band& summary, const R211PeriodTable& table, const QVector<double>& widths) {
  // A table without a totals row, such as chambersTable builds, gets no totals line.
  if (!table.totalsRow || table.rows.isEmpty()) return;
  const QVector<QVariant>& totals = table.rows.last();
  double left = kLeft;
  for (int c = 0; c < table.titles.size(); ++c) {
    auto& total = summary.add<report::Label>(QStringLiteral("ppResumoTotal%1").arg(c));
    const QString formatted = report::formatValue(totals[c], table.formats[c]);
    // A null string from formatValue falls back to the value's own text.
    total.caption = formatted.isNull() ? totals[c].toString() : formatted;
    total.font.bold = true;
    total.alignment = columnAlignment(table, c);
    total.setRectMm(QRectF(left + 0.6, 1.055, widths[c] - 1.2, 3.969));
    left += widths[c];
  }
}

void fillChart(report::Chart& chart, const R211PeriodTable& table, const R211PeriodChart& wanted) {
  chart.type = wanted.type;
  // The totals row is left out so it does not appear as a chart category.
  const qsizetype rows = table.rows.size() - (table.totalsRow ? 1 : 0);
  const QColor colors[] = {kPhColor, kMaturationColor};
  for (int s = 0; s < wanted.rateColumns.size(); ++s)
    chart.series.push_back({table.titles[wanted.rateColumns[s]], colors[s % 2], {}});
  for (qsizetype r = 0; r < rows; ++r) {
    const QVariant& category = table.rows[r][wanted.categoryColumn];
    const QString text = report::formatValue(category, wanted.categoryFormat);
    chart.categories << (text.isNull() ? category.toString() : text);
    for (int s = 0; s < wanted.rateColumns.size(); ++s) {
      const QVariant& v = table.rows[r][wanted.rateColumns[s]];
      // A null rate (no enabled sides) goes into the series as an empty value, not as zero.
      chart.series[s].values << (v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
    }
  }
}

data::ClientDataSet* rowsOf(const R211PeriodTable& table, QObject* owner) {
  QVector<data::FieldDef> fields;
  for (int c = 0; c < table.titles.size(); ++c) {
    data::FieldDef def;
    def.name = columnField(c);
    // Field types follow the same format rule as the column widths, so the detail's display
    // formats meet dates and numbers.
    def.type = isText(table, c)                  ? data::FieldType::String
               : table.formats[c].contains(u'y') ? data::FieldType::DateTime
                                                 : data::FieldType::Double;
    fields << def;
  }
  QVector<QVector<QVariant>> rows = table.rows;
  // The summary band already prints the totals row, so it is dropped here to avoid printing it
  // twice.
  if (table.totalsRow && !rows.isEmpty()) rows.removeLast();
  // The data set is a child of owner, the report itself, so it lives as long as the pipeline rows
  // that refer to it.
  auto* set = new data::ClientDataSet(owner);
  set->assign(std::move(fields), std::move(rows));
  return set;
}

// The heading is the period's, the same on every page, not a row's.
void writeHeading(report::Report& r, const R211PeriodHeading& heading) {
  r.element<report::Label>(QStringLiteral("ppResumoTitulo")).caption = heading.title;
  r.element<report::Label>(QStringLiteral("ppResumoLinha")).caption = heading.line;
  r.element<report::Label>(QStringLiteral("ppResumoPeriodo")).caption = heading.period;
  r.element<report::Label>(QStringLiteral("ppResumoSIF")).caption = heading.inspection;
  r.element<report::Label>(QStringLiteral("ppResumoUsuario")).caption = heading.user;
  // The logo is optional; without one the layout's picture stays as loaded.
  if (heading.logo) r.element<report::Image>(QStringLiteral("ppImage1")).picture = *heading.logo;
}

}  // namespace

std::unique_ptr<report::Report> periodSummaryReport(const R211PeriodTable& table,
                                                    const R211PeriodHeading& heading,
                                                    const R211PeriodChart& chart) {
  auto out = std::make_unique<report::Report>();
  loadR211Layout(*out, QStringLiteral("ppResumo"));
  writeHeading(*out, heading);
  const QVector<double> widths = columnWidths(table);
  addHeader(out->band(report::BandKind::PageHeader), table, widths);
  addDetail(out->band(report::BandKind::Detail), table, widths);
  addTotals(out->band(report::BandKind::Summary), table, widths);
  fillChart(out->element<report::Chart>(QStringLiteral("ppResumoGrafico")), table, chart);
  out->pipeline().setRows(std::make_unique<report::DataSetRows>(*rowsOf(table, out.get())));
  // A period without openings still has its heading, and says so where the totals would be.
  const bool empty = table.rows.size() == (table.totalsRow ? 1 : 0);
  out->element(QStringLiteral("ppResumoVazio")).visible = empty;
  if (empty)
    for (const auto& element : out->band(report::BandKind::Summary).elements())
      if (element->name().startsWith(QStringLiteral("ppResumoTotal"))) element->visible = false;
  return out;
}

void writePeriodTable(report::TableWriter& writer, const R211PeriodTable& table,
                      const QStringList& titleLines) {
  for (const QString& line : titleLines) writer.titleLine(line);
  writer.columnTitles(table.titles);
  for (qsizetype r = 0; r < table.rows.size(); ++r) {
    QVector<report::TableCell> cells;
    for (qsizetype c = 0; c < table.rows[r].size(); ++c)
      cells.push_back({table.rows[r][c], table.formats.value(c)});
    // Only the last row, and only when the table has a totals row, is written as a summary row.
    const bool totals = table.totalsRow && r == table.rows.size() - 1;
    writer.row(totals ? report::TableRowKind::Summary : report::TableRowKind::Detail, cells);
  }
}

}  // namespace vrexa::r211
