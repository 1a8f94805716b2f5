#include "platform/report/page.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace vrexa::report {
namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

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
  p.setPen(QPen(item.color, item.penPoints * kMmPerPoint * k, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QLineF(item.line.p1() * k, item.line.p2() * k));
}

// How far a text wider than its box may be condensed before the rest of it is cut off: far
// enough for a chamber's longest name (40 capitals) in its column, and still readable.
constexpr double kNarrowest = 0.5;

// A cache of every text of a long session would only grow: past this many it starts again.
constexpr int kMostTexts = 20000;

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

size_t qHash(const FontStyle& font, size_t seed) {
  return qHashMulti(seed, font.family, font.size, font.bold);
}

size_t qHash(const PagePainter::TextKey& key, size_t seed) {
  return qHashMulti(seed, key.font, key.text);
}

// Whether the text's ink lies whole where the clip of its box would keep it: across within the
// box wherever its alignment puts it, up and down within a line's height beyond the box.
bool PagePainter::TextExtent::fitsWhole(const QRectF& box) const {
  return advance <= box.width() && ink.left() >= 0 && ink.right() <= advance &&
         ascent + ink.top() >= -lineHeight && ascent + ink.bottom() <= box.height() + lineHeight;
}

void PagePainter::useScale(double dotsPerMm, const QPaintDevice* device) {
  const int dpi = device ? device->logicalDpiY() : 0;
  if (dotsPerMm == dotsPerMm_ && dpi == deviceDpi_ && extents_.size() < kMostTexts) return;
  dotsPerMm_ = dotsPerMm;
  deviceDpi_ = dpi;
  fonts_.clear();
  extents_.clear();
}

const QFont& PagePainter::font(const FontStyle& style, const QPaintDevice* device) {
  auto found = fonts_.find(style);
  if (found != fonts_.end()) return *found;
  QFont font(installedFamily(style.family));
  // Point sizes resolve against the device's own resolution; when the page is drawn at another
  // scale (a zoomed screen page) the size follows the scale.
  const double deviceDotsPerMm = device ? device->logicalDpiY() / 25.4 : dotsPerMm_;
  font.setPointSizeF(style.size * dotsPerMm_ / deviceDotsPerMm);
  font.setBold(style.bold);
  font.setStyleStrategy(QFont::PreferOutline);
  return *fonts_.insert(style, font);
}

PagePainter::TextExtent PagePainter::extent(const DrawItem& item, const QFont& font,
                                            const QPaintDevice* device) {
  const TextKey key{item.font, item.text};
  auto found = extents_.constFind(key);
  if (found != extents_.constEnd()) return *found;
  const QFontMetricsF metrics(font, device);
  const TextExtent measured{metrics.horizontalAdvance(item.text), metrics.ascent(),
                            metrics.height(), metrics.boundingRect(item.text)};
  extents_.insert(key, measured);
  return measured;
}

// Every text stays within its box across: one that does not fit is condensed, from the box's
// left edge, and whatever still overflows is cut at the box's right edge. Up and down it may
// use a line's height beyond the box, so that accents and descenders of a snug box stay whole.
void PagePainter::drawText(QPainter& p, const DrawItem& item) {
  if (item.text.isEmpty()) return;
  const QFont& deviceFont = font(item.font, p.device());
  p.setFont(deviceFont);
  p.setPen(Qt::black);
  const QRectF box = scaled(item.rect, dotsPerMm_);
  const TextExtent text = extent(item, deviceFont, p.device());
  const int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  if (text.fitsWhole(box)) {
    p.drawText(box, int(item.alignment) | flags, item.text);
    return;
  }
  p.save();
  p.setClipRect(box.adjusted(0, -text.lineHeight, 0, text.lineHeight), Qt::IntersectClip);
  if (text.advance <= box.width()) {
    p.drawText(box, int(item.alignment) | flags, item.text);
  } else {
    const double factor = std::max(kNarrowest, box.width() / text.advance);
    p.translate(box.left(), 0);
    p.scale(factor, 1);
    p.drawText(QRectF(0, box.top(), text.advance, box.height()), Qt::AlignLeft | flags, item.text);
  }
  p.restore();
}

void PagePainter::draw(QPainter& painter, const Page& page, double dotsPerMm) {
  useScale(dotsPerMm, painter.device());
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
        drawText(painter, item);
        break;
      case DrawItem::Type::Image:
        drawImage(painter, item, dotsPerMm);
        break;
    }
  }
  painter.restore();
}

void renderPage(QPainter& painter, const Page& page, double dotsPerMm) {
  PagePainter().draw(painter, page, dotsPerMm);
}

}  // namespace vrexa::report
