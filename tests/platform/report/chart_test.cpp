// A chart stays inside its frame, its axis reaches its highest value, and its category labels
// never overlap, however many categories it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/report/chart.h"

namespace vrexa::report {
namespace {

// What one chart lay-out drew, with the category labels picked out.
struct Drawn {
  QVector<DrawItem> items;
  QVector<QRectF> categoryLabels;  // texts below the plot, left to right
};

// The values repeat in a cycle over the categories. The second series is half of the first, and
// null where the first is null.
Drawn draw(Chart::Type type, int categories, const QVector<std::optional<double>>& values) {
  Chart chart("grafico");
  chart.type = type;
  chart.valueSuffix = "%";
  chart.setRectMm(QRectF(0, 0, 190, 80));
  for (int i = 0; i < categories; ++i)
    chart.categories << QString("%1/12").arg(i % 31 + 1, 2, 10, QChar('0'));
  chart.series = {{"PH", Qt::red, {}}, {"Maturação", Qt::blue, {}}};
  for (int i = 0; i < categories; ++i) {
    chart.series[0].values << values[i % values.size()];
    chart.series[1].values << (values[i % values.size()]
                                   ? std::optional<double>(*values[i % values.size()] / 2)
                                   : std::nullopt);
  }
  Drawn out;
  // Laid out in a frame at (10, 20), away from the chart's own rect at the origin.
  chart.layOut({}, QRectF(10, 20, 190, 80), out.items);
  // Text whose top lies below 95, within 5 of the frame's bottom at 100, is taken as a category
  // label.
  for (const DrawItem& item : out.items)
    if (item.type == DrawItem::Type::Text && item.rect.top() > 20 + 80 - 5)
      out.categoryLabels << item.rect;
  return out;
}

// Takes the largest axis label: texts ending in %, with the suffix cut and a decimal comma read as
// a point. Gives 0 when there is none.
double axisTop(const Drawn& d) {
  double top = 0;
  for (const DrawItem& item : d.items)
    if (item.type == DrawItem::Type::Text && item.text.endsWith('%'))
      top = std::max(top, QString(item.text).chopped(1).replace(',', '.').toDouble());
  return top;
}

TEST(Chart, StaysInItsFrameReachesItsHighestValueAndItsLabelsNeverOverlap) {
  const struct {
    const char* name;
    Chart::Type type;
    int categories;
    QVector<std::optional<double>> values;
    double highest;
  } cases[] = {
      {"a week of rates", Chart::Type::Lines, 7, {7.2, 8.6, 9.5}, 9.5},
      {"a year of rates", Chart::Type::Lines, 366, {3.0, 12.4, std::nullopt}, 12.4},
      {"chambers", Chart::Type::Bars, 20, {87.5, 9.1, 0.0}, 87.5},
      {"nothing rejected", Chart::Type::Bars, 3, {0.0}, 0},
      {"no value at all", Chart::Type::Lines, 5, {std::nullopt}, 0},
  };
  const QRectF frame(10, 20, 190, 80);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d = draw(c.type, c.categories, c.values);
    // A margin of 0.01 allows for rounding at the edges.
    const QRectF inside = frame.adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const DrawItem& item : d.items) {
      const bool within = item.type == DrawItem::Type::Line
                              ? inside.contains(item.line.p1()) && inside.contains(item.line.p2())
                              : inside.contains(item.rect);
      EXPECT_TRUE(within) << int(item.type) << " " << item.text.toStdString();
    }
    // The axis must reach the highest value, and stay above zero even when every value is 0 or
    // missing.
    EXPECT_GE(axisTop(d), c.highest);
    EXPECT_GT(axisTop(d), 0);
    ASSERT_FALSE(d.categoryLabels.isEmpty());
    // Neighbouring labels may touch but must not overlap.
    for (qsizetype i = 1; i < d.categoryLabels.size(); ++i)
      EXPECT_LE(d.categoryLabels[i - 1].right(), d.categoryLabels[i].left() + 0.01) << i;
  }
}

}  // namespace
}  // namespace vrexa::report
