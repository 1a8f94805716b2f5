#include "platform/report/keptpage.h"

#include "platform/core/error.h"

namespace vrexa::report {

void KeptPages::clear() {
  pages_.clear();
  fonts_.clear();
  images_.clear();
  texts_.clear();
}

void KeptPages::append(const Page& page) {
  Kept kept{page.number, page.paperMm, {}};
  kept.items.reserve(page.items.size());
  for (const DrawItem& item : page.items) kept.items.append(keep(item));
  pages_.append(std::move(kept));
}

Page KeptPages::page(int index) const {
  const Kept& kept = pages_.at(index);
  Page page{kept.number, kept.paperMm, {}, {}, false};
  page.items.reserve(kept.items.size());
  for (const Item& item : kept.items) page.items.append(restore(item));
  return page;
}

qint16 KeptPages::fontIndex(const FontStyle& font) {
  const qsizetype found = fonts_.indexOf(font);
  if (found >= 0) return qint16(found);
  // A report names a handful of fonts; a limit far above that keeps the index small.
  if (fonts_.size() >= 0x7fff) throw Error(QStringLiteral("O relatório usa fontes demais."));
  fonts_.append(font);
  return qint16(fonts_.size() - 1);
}

QString KeptPages::sharedText(const QString& text) {
  if (text.isEmpty()) return text;
  const auto found = texts_.constFind(text);
  return found != texts_.cend() ? *found : *texts_.insert(text);
}

// A line has no fill: its slot keeps the stroke's colour, so that an item stays as small.
KeptPages::Item KeptPages::keep(const DrawItem& item) {
  const bool line = item.type == DrawItem::Type::Line;
  Item kept{item.type,
            item.outline,
            line || item.fill.isValid(),
            quint16(item.alignment.toInt()),
            qint16(-1),
            -1,
            line ? item.color.rgba() : item.fill.rgba(),
            item.penPoints,
            {},
            sharedText(item.text)};
  if (item.type == DrawItem::Type::Line) {
    const QLineF& l = item.line;
    kept.geometry[0] = l.x1(), kept.geometry[1] = l.y1();
    kept.geometry[2] = l.x2(), kept.geometry[3] = l.y2();
  } else {
    const QRectF& r = item.rect;
    kept.geometry[0] = r.x(), kept.geometry[1] = r.y();
    kept.geometry[2] = r.width(), kept.geometry[3] = r.height();
  }
  if (item.type == DrawItem::Type::Text) kept.font = fontIndex(item.font);
  if (!item.image.isNull()) {
    images_.append(item.image);
    kept.image = qint32(images_.size() - 1);
  }
  return kept;
}

DrawItem KeptPages::restore(const Item& kept) const {
  DrawItem item;
  item.type = kept.type;
  item.outline = kept.outline;
  if (kept.type == DrawItem::Type::Line)
    item.color = QColor::fromRgba(kept.fill);
  else
    item.fill = kept.filled ? QColor::fromRgba(kept.fill) : QColor();
  item.penPoints = kept.penPoints;
  item.alignment = Qt::Alignment(kept.alignment);
  const double* g = kept.geometry;
  if (kept.type == DrawItem::Type::Line)
    item.line = QLineF(g[0], g[1], g[2], g[3]);
  else
    item.rect = QRectF(g[0], g[1], g[2], g[3]);
  item.text = kept.text;
  if (kept.font >= 0) item.font = fonts_.at(kept.font);
  if (kept.image >= 0) item.image = images_.at(kept.image);
  return item;
}

}  // namespace vrexa::report
