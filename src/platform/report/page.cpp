#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace vrexa::report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QFont deviceFont(const FontSpec& fontSpec, double dotsPerMm, const QPaintDevice* device) {
  QFont font(installedFamily(fontSpec.family));
  // Point sizes resolve against the device's own resolution; when the page is drawn at another
  // scale (a zoomed screen page) the size follows the scale.
  const double deviceDotsPerMm = device ? device->logicalDpiY() / 25.4 : dotsPerMm;
  font.setPointSizeF(fontSpec.size * dotsPerMm / deviceDotsPerMm);
  font.setBold(fontSpec.bold);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

QRectF scaled(const QRectF& mm, double k) {
  return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

void drawBox(QPainter& p, const DrawItem& item, double k) {
  const QRectF r = scaled(item.rect, k);
  if (item.fill.isValid()) p.fillRect(r, item.fill);
  if (!item.outline) return;
  const double pen = item.penPoints * kMmPerPoint * k;
  p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
}

void drawLine(QPainter& p, const DrawItem& item, double k) {
  p.setPen(QPen(Qt::black, item.penPoints * kMmPerPoint * k, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
}

// How far a text wider than its box may be condensed before the rest of it is cut off: far
// enough for a chamber's longest name (40 capitals) in its column, and still readable.
constexpr double kNarrowest = 0.5;

// Every text stays within its box across: one that does not fit is condensed, from the box's
// left edge, and whatever still overflows is cut at the box's right edge. Up and down it may
// use a line's height beyond the box, so that accents and descenders of a snug box stay whole.
void drawText(QPainter& p, const DrawItem& item, double k) {
  if (item.text.isEmpty()) return;
  const QFont font = deviceFont(item.font, k, p.device());
  p.setFont(font);
  p.setPen(Qt::black);
  const QRectF box = scaled(item.rect, k);
  const QFontMetricsF metrics(font, p.device());
  const double needed = metrics.horizontalAdvance(item.text);
  const int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  p.save();
  p.setClipRect(box.adjusted(0, -metrics.height(), 0, metrics.height()), Qt::IntersectClip);
  if (needed <= box.width()) {
    p.drawText(box, int(item.alignment) | flags, item.text);
  } else {
    const double factor = std::max(kNarrowest, box.width() / needed);
    p.translate(box.left(), 0);
    p.scale(factor, 1);
    p.drawText(QRectF(0, box.top(), needed, box.height()), Qt::AlignLeft | flags, item.text);
  }
  p.restore();
}

void drawImage(QPainter& p, const DrawItem& item, double k) {
  if (item.image.isNull()) return;
  const QRectF frame = scaled(item.rect, k);
  QSizeF size = item.image.size();
  size.scale(frame.size(), Qt::KeepAspectRatio);
  QRectF target(QPointF(), size);
  target.moveCenter(frame.center());
  p.drawImage(target, item.image);
}

}  // namespace

QString installedFamily(const QString& layoutFamily) {
#if defined(Q_OS_WIN)
  // Windows has the layout's own fonts.
  return layoutFamily;
#else
  if (layoutFamily.compare("Arial", Qt::CaseInsensitive) == 0) return "Liberation Sans";
  if (layoutFamily.compare("Verdana", Qt::CaseInsensitive) == 0) return "DejaVu Sans";
  return layoutFamily;
#endif
}

void renderPage(QPainter& painter, const Page& page, double dotsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const DrawItem& item : page.items) {
    switch (item.type) {
      case DrawItem::Type::Box:
        drawBox(painter, item, dotsPerMm);
        break;
      case DrawItem::Type::Line:
        drawLine(painter, item, dotsPerMm);
        break;
      case DrawItem::Type::Text:
        drawText(painter, item, dotsPerMm);
        break;
      case DrawItem::Type::Image:
        drawImage(painter, item, dotsPerMm);
        break;
    }
  }
  painter.restore();
}

}  // namespace vrexa::report
