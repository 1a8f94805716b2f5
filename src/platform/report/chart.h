#pragma once

#include <QColor>
#include <QStringList>
#include <QVector>
#include <optional>

#include "platform/report/element.h"

namespace vrexa::report {

// A chart drawn with the engine's own strokes, boxes and texts, so that it looks the same on the
// screen, in a PDF and on paper: a value axis from zero with its grid, one category per point
// along the bottom, a legend above. Lines join each series' points (each point marked by a small
// square of the series' colour where the points are far enough apart); bars stand side by side
// within their category. Its data is set at run time, as an image's picture is. Strokes of the
// series take their colours.
class Chart : public Element {
 public:
  enum class Type { Lines, Bars };
  struct Series {
    QString name;
    QColor color;
    QVector<std::optional<double>> values;  // one per category; nothing: no point there
  };

  explicit Chart(QString name) : Element(ElementKind::Chart, std::move(name)) {}
  Type type = Type::Lines;
  QString valueSuffix;  // after each axis value ("%")
  QStringList categories;
  QVector<Series> series;

  void layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const override;

 private:
  struct Plot;
  void drawAxis(const Plot& plot, QVector<DrawItem>& out) const;
  void drawCategories(const Plot& plot, QVector<DrawItem>& out) const;
  void drawLegend(const QRectF& frame, QVector<DrawItem>& out) const;
  void drawLines(const Plot& plot, QVector<DrawItem>& out) const;
  void drawBars(const Plot& plot, QVector<DrawItem>& out) const;
};

}  // namespace vrexa::report
