#include "platform/report/rulegap.h"

#include <algorithm>

namespace vrexa::report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// A vertical stroke as it is drawn: its extent across and its run down, in millimetres.
struct Stroke {
  double left, right, top, bottom;
};

void addStroke(QVector<Stroke>& strokes, double centre, double top, double bottom, double pen) {
  strokes.append(
      {centre - pen / 2, centre + pen / 2, std::min(top, bottom), std::max(top, bottom)});
}

QVector<Stroke> verticalStrokes(const QVector<DrawItem>& items, qsizetype from) {
  QVector<Stroke> strokes;
  for (qsizetype i = from; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const double pen = item.penPoints * kMmPerPoint;
    if (item.type == DrawItem::Type::Line && item.line.x1() == item.line.x2()) {
      addStroke(strokes, item.line.x1(), item.line.y1(), item.line.y2(), pen);
    } else if (item.type == DrawItem::Type::Box && item.outline) {
      // An outline is drawn inside its box.
      const QRectF& r = item.rect;
      addStroke(strokes, r.left() + pen / 2, r.top(), r.bottom(), pen);
      addStroke(strokes, r.right() - pen / 2, r.top(), r.bottom(), pen);
    }
  }
  return strokes;
}

// A stroke on the text's left half pushes its left edge right, one on its right half pushes the
// right edge left; a stroke farther than the gap from the text does not touch it.
void keepClear(QRectF& text, const Stroke& s) {
  if (s.bottom <= text.top() || s.top >= text.bottom()) return;
  const double centre = (s.left + s.right) / 2;
  if (centre < text.left() - kRuleGapMm || centre > text.right() + kRuleGapMm) return;
  if (centre <= text.center().x())
    text.setLeft(std::max(text.left(), s.right + kRuleGapMm));
  else
    text.setRight(std::min(text.right(), s.left - kRuleGapMm));
}

}  // namespace

void keepTextsClearOfRules(QVector<DrawItem>& items, qsizetype from) {
  const QVector<Stroke> strokes = verticalStrokes(items, from);
  if (strokes.isEmpty()) return;
  for (qsizetype i = from; i < items.size(); ++i) {
    DrawItem& item = items[i];
    if (item.type != DrawItem::Type::Text) continue;
    for (const Stroke& s : strokes) keepClear(item.rect, s);
    if (item.rect.width() < 0) item.rect.setWidth(0);
  }
}

}  // namespace vrexa::report
