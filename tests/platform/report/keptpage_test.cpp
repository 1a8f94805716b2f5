/*
 * Round-trip check for KeptPages. Pages holding one draw item of each type are appended, read back
 * by index and compared field by field. clear then empties the store. The text and pageOf helpers
 * build text items and A4 pages (210 x 297 mm) so each case only states what differs.
 */
#include "platform/report/keptpage.h"

#include <gtest/gtest.h>

namespace vrexa::report {
namespace {

DrawItem text(const QString& value, const FontStyle& font, Qt::Alignment alignment) {
  DrawItem item;
  item.type = DrawItem::Type::Text;
  // Fractions such as 10.125 and 20.3 make any rounding in storage show up as an inequality.
  item.rect = QRectF(10.125, 20.3, 33.7, 4.2);
  item.text = value;
  item.font = font;
  item.alignment = alignment;
  return item;
}

Page pageOf(int number, QVector<DrawItem> items) {
  return Page{number, QSizeF(210, 297), std::move(items), {}, true};
}

// Comparing each field with its own EXPECT makes a failure name the field that changed.
void expectSame(const DrawItem& kept, const DrawItem& given) {
  EXPECT_EQ(kept.type, given.type);
  EXPECT_EQ(kept.rect, given.rect);
  EXPECT_EQ(kept.line, given.line);
  EXPECT_EQ(kept.fill, given.fill);
  EXPECT_EQ(kept.outline, given.outline);
  EXPECT_EQ(kept.penPoints, given.penPoints);
  EXPECT_EQ(kept.text, given.text);
  EXPECT_EQ(kept.font, given.font);
  EXPECT_EQ(kept.alignment, given.alignment);
  EXPECT_EQ(kept.image, given.image);
}

// What a page on show draws comes back exactly as it was laid out, item by item, whatever its
// kind, on every page kept.
TEST(KeptPagesTest, EveryItemComesBackAsItWasReceived) {
  DrawItem box;
  // A 0.1 mm height and a 0.3 pt pen check that small sizes survive; the item keeps the default
  // type.
  box.rect = QRectF(5, 6, 100.25, 0.1);
  box.fill = QColor(0x12, 0x34, 0x56);
  box.penPoints = 0.3;
  DrawItem hollow;
  hollow.rect = QRectF(1, 2, 3, 4);
  // An invalid QColor as fill, with the outline off, is the hollow case that must also come back
  // unchanged.
  hollow.fill = QColor();
  hollow.outline = false;
  DrawItem line;
  line.type = DrawItem::Type::Line;
  // 3.0 / 7 has no short binary form, so the end point checks that doubles are kept exactly.
  line.line = QLineF(7.5, 100.125, 7.5, 3.0 / 7);
  line.penPoints = 1.5;
  DrawItem image;
  image.type = DrawItem::Type::Image;
  image.rect = QRectF(0, 0, 40, 20);
  // A 4 x 2 ARGB32 image filled red gives known pixels to compare.
  image.image = QImage(4, 2, QImage::Format_ARGB32);
  image.image.fill(Qt::red);
  const FontStyle arial;
  const FontStyle verdana{QStringLiteral("Verdana"), 7.5, true};
  // Page 2 holds an empty text and page 3 no items at all, so the empty cases are covered too.
  const QVector<Page> given{
      pageOf(1,
             {box, hollow, text("Câmara", arial, Qt::AlignLeft | Qt::AlignVCenter), line, image}),
      pageOf(2, {text("1.234", verdana, Qt::AlignRight), text("", arial, Qt::AlignHCenter)}),
      pageOf(3, {})};

  KeptPages kept;
  for (const Page& page : given) kept.append(page);

  ASSERT_EQ(kept.size(), given.size());
  for (int i = 0; i < given.size(); ++i) {
    // SCOPED_TRACE adds the page index to every failure inside the loop.
    SCOPED_TRACE(i);
    const Page back = kept.page(i);
    EXPECT_EQ(back.number, given[i].number);
    EXPECT_EQ(back.paperMm, given[i].paperMm);
    ASSERT_EQ(back.items.size(), given[i].items.size());
    for (int j = 0; j < back.items.size(); ++j) expectSame(back.items[j], given[i].items[j]);
  }
  // After clear the store reports size 0.
  kept.clear();
  EXPECT_EQ(kept.size(), 0);
}

}  // namespace
}  // namespace vrexa::report
