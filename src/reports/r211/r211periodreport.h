#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

#include "platform/report/chart.h"
#include "platform/report/report.h"
#include "platform/report/table.h"
#include "reports/r211/r211period.h"

namespace vrexa::r211 {

// What every page of the period summary says above and below its table.
struct R211PeriodHeading {
  QString title;       // "Resumo do Período", "Câmaras no Período"
  QString line;        // the line as the day's report names it
  QString period;      // "01/12/2026 a 17/12/2026"
  QString inspection;  // the inspection-service line
  QString user;
  std::optional<QImage> logo;
};

// The chart under a summary table: the categories from one column (through a display format),
// one series per rate column.
struct R211PeriodChart {
  report::Chart::Type type = report::Chart::Type::Lines;
  int categoryColumn = 0;
  QString categoryFormat;
  QVector<int> rateColumns;
};

// A summary table of the period as a report in the day's report's look: the page header with
// the logo, the title, the line and the period, one column per table column, the totals row
// and the chart in the summary band, the day's page footer. The report owns its rows.
std::unique_ptr<report::Report> periodSummaryReport(const R211PeriodTable& table,
                                                    const R211PeriodHeading& heading,
                                                    const R211PeriodChart& chart);

// Writes a summary table as a report's table is written: the title lines, the column titles,
// the rows and the totals row last, each value with its display format.
void writePeriodTable(report::TableWriter& writer, const R211PeriodTable& table,
                      const QStringList& titleLines);

}  // namespace vrexa::r211
