#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVector>

class QPaintDevice;
class QPainter;

namespace vrexa::report {

// A font as the layout names it. The layouts were drawn with Windows fonts; elsewhere they are
// drawn with the installed fonts of equal metrics.
struct FontStyle {
  QString family = QStringLiteral("Arial");  // static text: no allocation per drawn item
  double size = 8;                           // points
  bool bold = false;
  bool operator==(const FontStyle&) const = default;
};
size_t qHash(const FontStyle& font, size_t seed = 0);
QString installedFamily(const QString& layoutFamily);

// One thing drawn on a page, fully resolved (texts formatted, geometry in millimetres from the
// paper's top-left corner). A generated page is a list of these, so that a page can be drawn on
// any device, at any zoom, without laying the report out again.
struct DrawItem {
  enum class Type { Box, Text, Line, Image };
  Type type = Type::Box;
  QRectF rect;  // Box, Text, Image
  QLineF line;  // Line
  // Box
  QColor fill = Qt::white;  // invalid colour: no fill
  bool outline = true;
  // Box outline and Line
  double penPoints = 0.75;
  // Line: the stroke's colour
  QColor color = Qt::black;
  // Text
  QString text;
  FontStyle font;
  Qt::Alignment alignment = Qt::AlignLeft;
  // Image
  QImage image;
};

enum class BandKind { PageHeader, Detail, PageFooter, Summary };

// A value as a band printed it, for outputs that want the report's values rather than its
// drawing (a spreadsheet): a number stays a number and a date a date.
struct PrintedValue {
  QString element;  // the element's name: the same element gives the same column
  QRectF rectMm;    // the element's frame within its band
  QVariant value;   // a number, a date or a text; null where nothing printed
  QString format;   // the display format it printed with; empty: none
  bool operator==(const PrintedValue&) const = default;
};

// One band as it printed on a page, with the values of its text elements in drawing order.
struct PrintedBand {
  BandKind kind = BandKind::Detail;
  QVector<PrintedValue> values;
  bool operator==(const PrintedBand&) const = default;
};

struct Page {
  int number = 0;  // 1-based
  QSizeF paperMm;
  QVector<DrawItem> items;
  QVector<PrintedBand> bands;  // in printing order
  // False for a page read from an archive written before values were kept with the drawing.
  bool valuesKept = true;
};

// Draws pages with `dotsPerMm` device dots per millimetre, the painter's origin at the paper's
// top-left corner. Fonts are resolved on the painter's own device, so text is measured where it
// is drawn. Measuring a text costs about as much as drawing it, and most texts fit their boxes
// and need no clip, which costs more again: so each font and text is measured once per scale
// and device resolution, and only a text that does not fit whole is clipped. Keep one painter
// for the pages of a job or of a viewer.
class PagePainter {
 public:
  void draw(QPainter& painter, const Page& page, double dotsPerMm);

 private:
  // What a text needs across and up and down in device dots: its advance, and its ink with the
  // pen at (0, 0) on the baseline.
  struct TextExtent {
    double advance = 0;
    double ascent = 0;
    double lineHeight = 0;
    QRectF ink;
    bool fitsWhole(const QRectF& box) const;
  };
  struct TextKey {
    FontStyle font;
    QString text;
    bool operator==(const TextKey&) const = default;
  };
  friend size_t qHash(const TextKey& key, size_t seed);

  void useScale(double dotsPerMm, const QPaintDevice* device);
  const QFont& font(const FontStyle& style, const QPaintDevice* device);
  TextExtent extent(const DrawItem& item, const QFont& font, const QPaintDevice* device);
  void drawText(QPainter& painter, const DrawItem& item);

  double dotsPerMm_ = 0;
  int deviceDpi_ = 0;
  QHash<FontStyle, QFont> fonts_;
  QHash<TextKey, TextExtent> extents_;
};

// Draws one page with a page painter of its own, for a page drawn once.
void renderPage(QPainter& painter, const Page& page, double dotsPerMm);

}  // namespace vrexa::report
