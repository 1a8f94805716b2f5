/*
 * Lays a chart out as plain draw items. layOut sets the plot area, picks the axis's round step and
 * works out its top from the highest value. The draw helpers then append the frame, legend, grid
 * with labels, categories and series, in that order. They all share the Plot, which maps values to
 * heights and categories to slots.
 */
#include "platform/report/chart.h"

#include <algorithm>
#include <cmath>

#include "platform/report/displayformat.h"

namespace vrexa::report {

namespace {

constexpr double kLegendMm = 5;
constexpr double kCategoryMm = 4.5;
constexpr double kAxisMm = 11;
constexpr double kCharacterMm = 1.6;  // a 7-point character across, with room to spare
constexpr int kSteps = 5;

// The smallest round step (1, 2, 2.5 or 5 times a power of ten) with which the axis's steps
// reach the highest value.
double roundStep(double highest) {
  // Zero, negative or NaN highest gives step 1. Example: highest 230 gives raw 46 and power 10,
  // and 5 × 10 = 50 is the first multiple that reaches it.
  if (!(highest > 0)) return 1;
  const double raw = highest / kSteps;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

DrawItem text(const QRectF& rect, const QString& s, Qt::Alignment alignment, double size = 7) {
  DrawItem item;
  item.type = DrawItem::Type::Text;
  item.rect = rect;
  item.text = s;
  item.font.size = size;
  item.alignment = alignment;
  return item;
}

DrawItem box(const QRectF& rect, const QColor& fill, bool outline) {
  DrawItem item;
  item.type = DrawItem::Type::Box;
  item.rect = rect;
  item.fill = fill;
  item.outline = outline;
  item.penPoints = 0.5;
  return item;
}

DrawItem stroke(const QLineF& line, double points, const QColor& color = Qt::black) {
  DrawItem item;
  item.type = DrawItem::Type::Line;
  item.line = line;
  item.penPoints = points;
  item.color = color;
  return item;
}

}  // namespace

struct Chart::Plot {
  QRectF area;
  double step = 1;
  double top = kSteps;  // the axis's highest value
  // Value 0 lands on the area's bottom and top on its top edge.
  double y(double value) const { return area.bottom() - area.height() * value / top; }
  // Zero categories count as one, so the width is never divided by zero.
  double slot(qsizetype count) const { return area.width() / std::max<qsizetype>(count, 1); }
};

void Chart::layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const {
  const QRectF frame = placed(band);
  Plot plot;
  // Leaves room for axis labels on the left, the legend above and category labels below.
  plot.area = frame.adjusted(kAxisMm, kLegendMm + 2, -2, -kCategoryMm);
  double highest = 0;
  // Missing values are skipped and highest starts at 0, so a chart with only negative values
  // scales as an empty one.
  for (const Series& s : series)
    for (const std::optional<double>& v : s.values)
      if (v) highest = std::max(highest, *v);
  plot.step = roundStep(highest);
  // With highest 230 and step 50, top is 50 × 5 = 250; with nothing to show, top is one step.
  plot.top = plot.step * std::max(1.0, std::ceil(highest / plot.step));
  out.append(box(frame, Qt::white, true));
  drawLegend(frame, out);
  drawAxis(plot, out);
  drawCategories(plot, out);
  if (type == Type::Lines)
    drawLines(plot, out);
  else
    drawBars(plot, out);
}

void Chart::drawAxis(const Plot& plot, QVector<DrawItem>& out) const {
  const QRectF& a = plot.area;
  // Half a step of slack keeps the top line despite rounding in the repeated sums: step 50 and top
  // 250 give six lines, 0 to 250.
  for (double v = 0; v <= plot.top + plot.step / 2; v += plot.step) {
    const double y = plot.y(v);
    out.append(stroke(QLineF(a.left(), y, a.right(), y), v == 0 ? 0.75 : 0.25));
    out.append(text(QRectF(a.left() - kAxisMm, y - 1.6, kAxisMm - 1, 3.2),
                    formatNumber(v, QStringLiteral("#,0.#")) + valueSuffix, Qt::AlignRight));
  }
  out.append(stroke(QLineF(a.left(), a.top(), a.left(), a.bottom()), 0.75));
}

// Every category has its label when they fit; otherwise every n-th, so that none overlaps.
void Chart::drawCategories(const Plot& plot, QVector<DrawItem>& out) const {
  const double slot = plot.slot(categories.size());
  qsizetype longest = 1;
  for (const QString& c : categories) longest = std::max(longest, c.size());
  const double label = longest * kCharacterMm + 2;
  // Example: a slot of 5 mm and a longest label of 10 characters give 18 mm, so every fourth
  // category is labelled.
  const qsizetype every = std::max<qsizetype>(1, qsizetype(std::ceil(label / slot)));
  for (qsizetype i = 0; i < categories.size(); i += every) {
    const double centre = plot.area.left() + (i + 0.5) * slot;
    // A label may be wider than its slot; its box stays centred on the slot.
    const double width = std::max(slot, label);
    out.append(text(QRectF(centre - width / 2, plot.area.bottom() + 0.5, width, kCategoryMm - 1),
                    categories[i], Qt::AlignHCenter));
  }
}

void Chart::drawLegend(const QRectF& frame, QVector<DrawItem>& out) const {
  double x = frame.left() + kAxisMm;
  for (const Series& s : series) {
    out.append(box(QRectF(x, frame.top() + 1.8, 2.4, 2.4), s.color, true));
    // The width is estimated from the character count; no font metrics are used here.
    const double width = 6 + 1.6 * s.name.size();
    out.append(text(QRectF(x + 3.2, frame.top() + 1.3, width, 3.4), s.name, Qt::AlignLeft, 8));
    x += width + 6;
  }
}

// Each series' points joined in order in its colour, a gap where a category has no value; a
// heavier stroke for the first series, so that the lines tell apart in black and white too.
void Chart::drawLines(const Plot& plot, QVector<DrawItem>& out) const {
  const double slot = plot.slot(categories.size());
  // Points closer than a marker's width would only blot the line out: a long span has none.
  const double mark = std::min(slot / 2, 1.6);
  const bool marked = mark >= 0.8;
  for (qsizetype s = 0; s < series.size(); ++s) {
    const Series& line = series[s];
    std::optional<QPointF> last;
    QVector<DrawItem> marks;
    for (qsizetype i = 0; i < line.values.size() && i < categories.size(); ++i) {
      if (!line.values[i]) {
        // A missing value breaks the line: the next point starts a new run.
        last.reset();
        continue;
      }
      const QPointF p(plot.area.left() + (i + 0.5) * slot, plot.y(*line.values[i]));
      if (last) out.append(stroke(QLineF(*last, p), s == 0 ? 1.0 : 0.6, line.color));
      if (marked)
        marks.append(
            box(QRectF(p.x() - mark / 2, p.y() - mark / 2, mark, mark), line.color, false));
      last = p;
    }
    // Marks are appended after the series' strokes, so they sit over them.
    out += marks;
  }
}

void Chart::drawBars(const Plot& plot, QVector<DrawItem>& out) const {
  const double slot = plot.slot(categories.size());
  // Bars fill 80% of the slot, leaving 10% on each side: a 10 mm slot with two series gives 4 mm
  // bars, the second starting 5 mm into its slot.
  const double bar = slot * 0.8 / std::max<qsizetype>(series.size(), 1);
  for (qsizetype s = 0; s < series.size(); ++s)
    for (qsizetype i = 0; i < series[s].values.size() && i < categories.size(); ++i) {
      const std::optional<double>& v = series[s].values[i];
      // Missing, zero and negative values draw no bar.
      if (!v || *v <= 0) continue;
      const double left = plot.area.left() + i * slot + slot * 0.1 + s * bar;
      out.append(box(QRectF(left, plot.y(*v), bar, plot.area.bottom() - plot.y(*v)),
                     series[s].color, true));
    }
}

}  // namespace vrexa::report
