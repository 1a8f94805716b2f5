#include "platform/report/element.h"

#include "platform/report/displayformat.h"
#include "platform/report/pipeline.h"

namespace vrexa::report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace

DrawItem Element::textItem(const QRectF& band, QString text) const {
  DrawItem item;
  item.type = DrawItem::Type::Text;
  item.rect = placed(band);
  item.text = std::move(text);
  item.font = font;
  item.alignment = alignment;
  return item;
}

void Box::layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const {
  DrawItem item;
  item.type = DrawItem::Type::Box;
  item.rect = placed(band);
  item.fill = fill;
  item.outline = outline;
  out.append(item);
}

void Label::layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const {
  out.append(textItem(band, caption));
}

void FieldText::layOut(const PrintContext& context, const QRectF& band,
                       QVector<DrawItem>& out) const {
  out.append(textItem(band, context.pipeline->text(field, displayFormat)));
}

std::optional<PrintedValue> FieldText::printedValue(const PrintContext& context) const {
  return printed(context.pipeline->value(field), displayFormat);
}

void FieldSum::accumulate(const DataPipeline& pipeline) {
  total_ += pipeline.value(field).toDouble();
}

void FieldSum::layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const {
  if (blankWhenZero && total_ == 0) return;
  const QString mask = displayFormat.isEmpty() ? QString("0.##########") : displayFormat;
  out.append(textItem(band, formatNumber(total_, mask)));
}

std::optional<PrintedValue> FieldSum::printedValue(const PrintContext&) const {
  if (blankWhenZero && total_ == 0) return printed(QVariant());
  return printed(total_, displayFormat);
}

void Line::layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const {
  QRectF r = placed(band);
  const bool vertical = edge == Edge::Left || edge == Edge::Right;
  if (followsBand && vertical) {
    r.setTop(band.top());
    r.setHeight(band.height());
  } else if (followsBand) {
    r.setLeft(band.left());
    r.setWidth(band.width());
  }
  // The stroke lies inside the frame, against the chosen edge.
  const double half = weightPoints * kMmPerPoint / 2;
  DrawItem item;
  item.type = DrawItem::Type::Line;
  item.penPoints = weightPoints;
  switch (edge) {
    case Edge::Left:
      item.line = QLineF(r.left() + half, r.top(), r.left() + half, r.bottom());
      break;
    case Edge::Right:
      item.line = QLineF(r.right() - half, r.top(), r.right() - half, r.bottom());
      break;
    case Edge::Top:
      item.line = QLineF(r.left(), r.top() + half, r.right(), r.top() + half);
      break;
    case Edge::Bottom:
      item.line = QLineF(r.left(), r.bottom() - half, r.right(), r.bottom() - half);
      break;
  }
  out.append(item);
}

void Image::layOut(const PrintContext&, const QRectF& band, QVector<DrawItem>& out) const {
  if (picture.isNull()) return;
  DrawItem item;
  item.type = DrawItem::Type::Image;
  item.rect = placed(band);
  item.image = picture;
  out.append(item);
}

void SystemValue::layOut(const PrintContext& context, const QRectF& band,
                         QVector<DrawItem>& out) const {
  const QString text = value == Value::PrintDateTime
                           ? formatDateTime(context.printedAt, "dd/mm/yyyy hh:nn:ss")
                           : QString("Página %1").arg(context.pageNumber);
  out.append(textItem(band, text));
}

}  // namespace vrexa::report
