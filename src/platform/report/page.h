#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

class QPainter;

namespace vrexa::report {

// A font as the layout names it. The layouts were drawn with Windows fonts; elsewhere they are
// drawn with the installed fonts of equal metrics.
struct FontSpec {
  QString family = "Arial";
  double size = 8;  // points
  bool bold = false;
  bool operator==(const FontSpec&) const = default;
};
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
  // Text
  QString text;
  FontSpec font;
  Qt::Alignment alignment = Qt::AlignLeft;
  // Image
  QImage image;
};

struct Page {
  int number = 0;  // 1-based
  QSizeF paperMm;
  QVector<DrawItem> items;
};

// Draws a page with `dotsPerMm` device dots per millimetre, the painter's origin at the paper's
// top-left corner. Fonts are resolved on the painter's own device, so text is measured where it
// is drawn.
void renderPage(QPainter& painter, const Page& page, double dotsPerMm);

}  // namespace vrexa::report
