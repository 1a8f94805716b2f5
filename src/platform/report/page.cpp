#include "platform/report/page.h"

#include <QPaintDevice>
#include <QPainter>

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

void drawText(QPainter& p, const DrawItem& item, double k) {
  if (item.text.isEmpty()) return;
  p.setFont(deviceFont(item.font, k, p.device()));
  p.setPen(Qt::black);
  // Texts keep to one line and may run past a narrow frame rather than lose characters.
  p.drawText(scaled(item.rect, k),
             int(item.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, item.text);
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
