#pragma once

#include <QSet>
#include <QVector>

#include "platform/report/page.h"

namespace vrexa::report {

// A page's drawing as a preview keeps it for the whole time it is on show: the same items in
// about a third of the room, since a large report's pages are held all at once. Each item keeps
// only what its type draws with; the fonts are kept once for all pages. Handing the page back
// gives the items as they were received.
class KeptPages {
 public:
  void clear();
  void append(const Page& page);
  int size() const { return int(pages_.size()); }
  // 0-based.
  Page page(int index) const;

 private:
  struct Item {
    DrawItem::Type type;
    bool outline;
    bool filled;
    quint16 alignment;
    qint16 font;   // into fonts_; -1: none (not a text)
    qint32 image;  // into images_; -1: none
    QRgb fill;
    double penPoints;
    // The rectangle (x, y, width, height) or, for a line, its ends (x1, y1, x2, y2).
    double geometry[4];
    QString text;
  };
  struct Kept {
    int number;
    QSizeF paperMm;
    QVector<Item> items;
  };

  Item keep(const DrawItem& item);
  DrawItem restore(const Item& item) const;
  qint16 fontIndex(const FontStyle& font);
  QString sharedText(const QString& text);

  QVector<Kept> pages_;
  QVector<FontStyle> fonts_;
  QVector<QImage> images_;
  // Each distinct text once: a report repeats its labels, dates and counts on every page.
  QSet<QString> texts_;
};

}  // namespace vrexa::report
