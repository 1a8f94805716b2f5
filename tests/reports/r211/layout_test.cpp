// The report's printed form, element by element: band, drawing order, kind, place and size in
// millimetres, what it prints, display format, blank-when-zero, font and alignment.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <map>

#include "platform/data/clientdataset.h"
#include "platform/report/device.h"
#include "platform/report/report.h"
#include "platform/report/rulegap.h"
#include "reports/r211/destinationcolumns.h"
#include "reports/r211/r211report.h"

using namespace vrexa::report;

namespace {

using K = ElementKind;
constexpr BandKind H = BandKind::PageHeader;
constexpr BandKind D = BandKind::Detail;
constexpr BandKind F = BandKind::PageFooter;
constexpr BandKind S = BandKind::Summary;
enum Align { N, L, R, C };

struct Font {
  const char* family;
  double size;
  bool bold;
};
constexpr Font kNoFont{nullptr, 0, false};

struct Mm {
  double left, top, width, height;
};

// `content`: a label's text, a field's name, a rule's edge ("left", "top") and whether it follows
// its band ("band"), a box's look ("" white and outlined, "grey" filled without outline), what a
// system value prints.
struct Placed {
  BandKind band;
  const char* name;
  ElementKind kind;
  Mm mm;
  const char* content;
  const char* format;
  bool blankWhenZero;
  Font font;
  Align align;
};

// In drawing order within each band.
const Placed kLayout[] = {
    {H,
     "ppRetDesclassificados",
     K::Box,
     {110.921, 34.396, 63.765, 6.350},
     "",
     "",
     false,
     kNoFont,
     N},
    {H, "ppRetMI", K::Box, {174.424, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppRet6", K::Box, {163.841, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppRet5", K::Box, {153.258, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppRet4", K::Box, {142.675, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppRet3", K::Box, {132.093, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppRet2", K::Box, {121.508, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppRet1", K::Box, {110.925, 40.481, 10.848, 8.731}, "", "", false, kNoFont, N},
    {H, "ppShape1", K::Box, {0.794, 18.785, 194.469, 13.229}, "", "", false, kNoFont, N},
    {H, "ppImage1", K::Image, {1.060, 1.058, 48.948, 16.404}, "", "", false, kNoFont, N},
    {H,
     "ppLabel1",
     K::Label,
     {69.850, 11.642, 125.413, 5.821},
     "Mapeamento Rebaixamento PH e Maturação",
     "",
     false,
     {"Arial", 14, true},
     R},
    {H,
     "ppLabel5",
     K::Label,
     {3.165, 20.373, 24.871, 3.440},
     "Linha Produção:",
     "",
     false,
     {"Arial", 8, true},
     R},
    {H,
     "ppDBText6",
     K::FieldText,
     {29.623, 20.373, 105.304, 3.440},
     "P_LINHA_PRODUCAO",
     "",
     false,
     {"Arial", 8, false},
     L},
    {H,
     "ppLabel12",
     K::Label,
     {6.340, 24.342, 21.696, 3.440},
     "Data do Abate:",
     "",
     false,
     {"Arial", 8, true},
     R},
    {H,
     "ppDBText10",
     K::FieldText,
     {29.623, 24.342, 34.660, 3.440},
     "P_DATA_ABATE",
     "dd/mm/yyyy",
     false,
     {"Arial", 8, false},
     L},
    {H, "ppShape2", K::Box, {179.123, 19.050, 15.875, 5.027}, "grey", "", false, kNoFont, N},
    {H,
     "ppLabel3",
     K::Label,
     {183.353, 19.580, 7.673, 3.440},
     "R211",
     "",
     false,
     {"Arial", 9, true},
     R},
    {H,
     "ppDBText18",
     K::FieldText,
     {86.258, 27.517, 106.892, 3.175},
     "SIF",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H, "ppShape3", K::Box, {1.058, 40.483, 13.751, 8.731}, "", "", false, kNoFont, N},
    {H, "ppShape4", K::Box, {56.145, 40.478, 18.513, 8.735}, "", "", false, kNoFont, N},
    {H,
     "ppLabel4",
     K::Label,
     {3.174, 43.131, 9.790, 3.704},
     "Câmara",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H, "ppShape5", K::Box, {74.399, 34.397, 36.767, 6.350}, "", "", false, kNoFont, N},
    {H,
     "ppLabel6",
     K::Label,
     {58.522, 41.542, 13.758, 3.704},
     "Habilitados",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H,
     "ppLabel7",
     K::Label,
     {61.565, 44.717, 7.673, 3.704},
     "Abate",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H,
     "ppLabel8",
     K::Label,
     {81.802, 35.983, 21.961, 3.705},
     "Desclassificados",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H, "ppShape6", K::Box, {74.415, 40.481, 18.521, 8.731}, "", "", false, kNoFont, N},
    {H,
     "ppLabel10",
     K::Label,
     {76.664, 41.542, 14.023, 3.704},
     "PH Fora da",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H,
     "ppLabel11",
     K::Label,
     {80.236, 44.717, 6.879, 3.704},
     "Faixa",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H, "ppShape7", K::Box, {92.668, 40.481, 18.521, 8.731}, "", "", false, kNoFont, N},
    {H,
     "ppLabel13",
     K::Label,
     {95.845, 41.542, 12.435, 3.704},
     "Tempo de",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H,
     "ppLabel14",
     K::Label,
     {95.316, 44.717, 13.493, 3.704},
     "Maturação",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H,
     "ppTxtClassificados",
     K::Label,
     {110.926, 35.983, 63.501, 3.705},
     "Habilitados",
     "",
     false,
     {"Arial", 8, false},
     C},
    {H,
     "ppTxtCab1",
     K::FieldText,
     {111.190, 43.127, 7.935, 3.704},
     "CABECALHO1",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H,
     "ppTxtCab2",
     K::FieldText,
     {121.509, 43.127, 7.669, 3.704},
     "CABECALHO2",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H,
     "ppTxtCab3",
     K::FieldText,
     {132.093, 43.127, 7.669, 3.704},
     "CABECALHO3",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H,
     "ppTxtCab4",
     K::FieldText,
     {142.676, 43.127, 7.669, 3.704},
     "CABECALHO4",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H,
     "ppTxtCab5",
     K::FieldText,
     {153.259, 43.127, 7.669, 3.704},
     "CABECALHO5",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H,
     "ppTxtCab6",
     K::FieldText,
     {163.843, 43.127, 7.669, 3.704},
     "CABECALHO6",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H,
     "ppTxtCabMI",
     K::Label,
     {175.080, 43.127, 7.416, 3.704},
     "MI",
     "",
     false,
     {"Arial", 8, false},
     R},
    {H, "ppShape8", K::Box, {14.548, 40.481, 41.804, 8.731}, "", "", false, kNoFont, N},
    {H,
     "ppLabel15",
     K::Label,
     {16.671, 43.127, 15.350, 3.704},
     "Descrição",
     "",
     false,
     {"Arial", 8, false},
     L},
    {D, "ppLine2", K::Line, {1.058, 0.000, 2.642, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLine3", K::Line, {14.275, 0.000, 1.321, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLine4", K::Line, {74.415, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLine5", K::Line, {92.668, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLine6", K::Line, {110.925, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLn1", K::Line, {121.243, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLn2", K::Line, {132.093, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLn3", K::Line, {142.675, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLn4", K::Line, {153.258, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLn5", K::Line, {163.841, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLn6", K::Line, {174.424, 0.000, 0.791, 3.969}, "left band", "", false, kNoFont, N},
    {D, "ppLnMI", K::Line, {184.745, 0.000, 0.261, 3.969}, "left band", "", false, kNoFont, N},
    {D,
     "ppDBText4",
     K::FieldText,
     {2.910, 0.262, 10.319, 3.704},
     "NUMERO_CAMARA",
     "",
     false,
     {"Arial", 8, false},
     C},
    {D,
     "ppDBText9",
     K::FieldText,
     {60.242, 0.262, 10.319, 3.704},
     "TOTAL_HABILITADO_ABATE",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppDBText11",
     K::FieldText,
     {78.516, 0.262, 10.319, 3.704},
     "TOTAL_PH_FORA_FAIXA",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppDBText12",
     K::FieldText,
     {96.903, 0.262, 10.319, 3.704},
     "TOTAL_TEMPO_MATURACAO",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotal1",
     K::FieldText,
     {111.191, 0.262, 7.934, 3.704},
     "TOTAL1",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotal2",
     K::FieldText,
     {122.834, 0.262, 7.139, 3.704},
     "TOTAL2",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotal3",
     K::FieldText,
     {132.093, 0.262, 8.464, 3.704},
     "TOTAL3",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotal4",
     K::FieldText,
     {142.676, 0.262, 8.464, 3.704},
     "TOTAL4",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotal5",
     K::FieldText,
     {153.131, 0.262, 8.464, 3.704},
     "TOTAL5",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotal6",
     K::FieldText,
     {163.979, 0.262, 8.464, 3.704},
     "TOTAL6",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppTxtTotalMI",
     K::FieldText,
     {174.827, 0.262, 8.464, 3.704},
     "TOTAL_MERCADO_INTERNO",
     "#,0;-#,0",
     false,
     {"Arial", 8, false},
     R},
    {D,
     "ppDBText1",
     K::FieldText,
     {16.671, 0.265, 38.633, 3.704},
     "DESCRICAO",
     "",
     false,
     {"Arial", 8, false},
     L},
    {D, "ppLine7", K::Line, {56.092, 0.000, 2.646, 3.969}, "left band", "", false, kNoFont, N},
    {F,
     "ppLabel2",
     K::Label,
     {0.000, 0.529, 28.914, 3.387},
     "QUORVANE Software",
     "",
     false,
     {"Verdana", 8, false},
     L},
    {F, "ppLine1", K::Line, {0.000, 0.000, 197.300, 0.529}, "top band", "", false, kNoFont, N},
    {F,
     "ppLabel9",
     K::Label,
     {64.823, 0.529, 10.583, 3.175},
     "Usuário:",
     "",
     false,
     {"Arial", 8, false},
     L},
    {F,
     "ppDBText7",
     K::FieldText,
     {78.846, 0.529, 39.688, 3.969},
     "USUARIO",
     "",
     false,
     {"Arial", 8, false},
     L},
    {F,
     "ppLabel40",
     K::Label,
     {136.258, 0.794, 11.642, 3.175},
     "Emissão:",
     "",
     false,
     {"Arial", 8, false},
     L},
    {F,
     "ppSystemVariable2",
     K::SystemValue,
     {148.956, 0.794, 28.049, 3.175},
     "printDateTime",
     "",
     false,
     {"Arial", 8, false},
     L},
    {F,
     "ppSystemVariable4",
     K::SystemValue,
     {178.5, 0.794, 18.3, 3.175},  // "Página 9999" whole, flush with the right margin
     "pageNumber",
     "",
     false,
     {"Arial", 8, false},
     R},
    {S, "ppLineTotal", K::Line, {1.058, 0.000, 183.421, 0.259}, "top", "", false, kNoFont, N},
    {S,
     "ppDBCalc1",
     K::FieldSum,
     {56.273, 1.056, 14.288, 3.968},
     "TOTAL_HABILITADO_ABATE",
     "#,0;-#,0",
     false,
     {"Arial", 8, true},
     R},
    {S,
     "ppDBCalc2",
     K::FieldSum,
     {74.547, 1.055, 14.288, 3.969},
     "TOTAL_PH_FORA_FAIXA",
     "#,0;-#,0",
     false,
     {"Arial", 8, true},
     R},
    {S,
     "ppDBCalc3",
     K::FieldSum,
     {92.934, 1.055, 14.288, 3.969},
     "TOTAL_TEMPO_MATURACAO",
     "#,0;-#,0",
     false,
     {"Arial", 8, true},
     R},
    {S,
     "ppSum1",
     K::FieldSum,
     {110.660, 1.055, 8.465, 3.969},
     "TOTAL1",
     "#,0;-#,0",
     false,
     {"Arial", 8, true},
     R},
    {S,
     "ppSum2",
     K::FieldSum,
     {121.508, 1.055, 8.465, 3.969},
     "TOTAL2",
     "#,0;-#,0",
     true,
     {"Arial", 8, true},
     R},
    {S,
     "ppSum3",
     K::FieldSum,
     {132.092, 1.055, 8.465, 3.969},
     "TOTAL3",
     "#,0;-#,0",
     true,
     {"Arial", 8, true},
     R},
    {S,
     "ppSum4",
     K::FieldSum,
     {142.675, 1.055, 8.465, 3.969},
     "TOTAL4",
     "#,0;-#,0",
     true,
     {"Arial", 8, true},
     R},
    {S,
     "ppSum5",
     K::FieldSum,
     {153.130, 1.055, 8.465, 3.969},
     "TOTAL5",
     "#,0;-#,0",
     false,
     {"Arial", 8, true},
     R},
    {S,
     "ppSum6",
     K::FieldSum,
     {163.978, 1.055, 8.465, 3.969},
     "TOTAL6",
     "#,0;-#,0",
     true,
     {"Arial", 8, true},
     R},
    {S,
     "ppSumMI",
     K::FieldSum,
     {174.826, 1.055, 8.465, 3.969},
     "TOTAL_MERCADO_INTERNO",
     "#,0;-#,0",
     false,
     {"Arial", 8, true},
     R},
    {S,
     "ppTxtOutrosDestinos",
     K::Label,
     {1.058, 5.027, 196.000, 3.440},
     "Outros destinos:",
     "",
     false,
     {"Arial", 8, false},
     L},
};

QString contentOf(const Element& e) {
  switch (e.kind()) {
    case K::Label:
      return static_cast<const Label&>(e).caption;
    case K::FieldText:
      return static_cast<const FieldText&>(e).field;
    case K::FieldSum:
      return static_cast<const FieldSum&>(e).field;
    case K::Line: {
      const auto& line = static_cast<const Line&>(e);
      const QString edge = line.edge == Line::Edge::Left  ? "left"
                           : line.edge == Line::Edge::Top ? "top"
                                                          : "other";
      return line.followsBand ? edge + " band" : edge;
    }
    case K::Box: {
      const auto& box = static_cast<const Box&>(e);
      if (box.fill == QColor(Qt::white) && box.outline) return "";
      if (box.fill == QColor(215, 215, 215) && !box.outline) return "grey";
      return "other";
    }
    case K::SystemValue:
      return static_cast<const SystemValue&>(e).value == SystemValue::Value::PageNumberWithCaption
                 ? "pageNumber"
                 : "printDateTime";
    case K::Image:
      return "";
  }
  return "?";
}

QString formatOf(const Element& e) {
  if (const auto* text = dynamic_cast<const FieldText*>(&e)) return text->displayFormat;
  if (const auto* sum = dynamic_cast<const FieldSum*>(&e)) return sum->displayFormat;
  return "";
}

Qt::Alignment alignmentOf(Align a) {
  switch (a) {
    case R:
      return Qt::AlignRight;
    case C:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

TEST(R211Layout, BandsHaveTheirNamesAndHeights) {
  Report report;
  vrexa::r211::loadR211Layout(report);
  const struct {
    BandKind kind;
    const char* name;
    double heightMm;
    bool dynamic;
  } bands[] = {{H, "ppHeaderBand1", 49.213, true},
               {D, "ppDetailBand1", 3.969, true},
               {F, "ppFooterBand1", 4.763, false},
               {S, "ppSummaryBand1", 8.731, false}};
  for (const auto& b : bands) {
    EXPECT_EQ(report.band(b.kind).name, b.name);
    EXPECT_DOUBLE_EQ(report.band(b.kind).heightMm, b.heightMm) << b.name;
    EXPECT_EQ(report.band(b.kind).dynamicHeight, b.dynamic) << b.name;
  }
  EXPECT_EQ(report.noDataNotice(), "Nenhuma abertura de câmara para esta linha e data.");
}

TEST(R211Layout, EveryElementIsPlacedDrawnAndFormattedAsDesigned) {
  Report report;
  vrexa::r211::loadR211Layout(report);
  std::map<BandKind, size_t> drawn;
  for (const Placed& p : kLayout) {
    SCOPED_TRACE(p.name);
    const auto& elements = report.band(p.band).elements();
    const size_t i = drawn[p.band]++;
    ASSERT_LT(i, elements.size());
    const Element& e = *elements[i];
    EXPECT_EQ(e.name(), p.name);
    EXPECT_EQ(e.kind(), p.kind);
    const QRectF r = e.rectMm();
    EXPECT_DOUBLE_EQ(r.left(), p.mm.left);
    EXPECT_DOUBLE_EQ(r.top(), p.mm.top);
    EXPECT_DOUBLE_EQ(r.width(), p.mm.width);
    EXPECT_DOUBLE_EQ(r.height(), p.mm.height);
    EXPECT_EQ(contentOf(e), QString::fromUtf8(p.content));
    EXPECT_EQ(formatOf(e), p.format);
    if (p.kind == K::FieldSum)
      EXPECT_EQ(static_cast<const FieldSum&>(e).blankWhenZero, p.blankWhenZero);
    if (p.kind == K::Line) EXPECT_DOUBLE_EQ(static_cast<const Line&>(e).weightPoints, 0.75);
    if (p.font.family) {
      EXPECT_EQ(e.font, (FontStyle{p.font.family, p.font.size, p.font.bold}));
      EXPECT_EQ(e.alignment, alignmentOf(p.align));
    }
    EXPECT_TRUE(e.visible);
  }
  for (BandKind band : {H, D, F, S})
    EXPECT_EQ(report.band(band).elements().size(), drawn[band]) << "elements beyond the table";
}

// The longest row the data allow: four-letter abbreviations of the widest letters, 6-digit
// counts, the longest names of their columns.
void fillLongestRow(vrexa::data::ClientDataSet& rows) {
  using vrexa::data::FieldType;
  QVector<vrexa::data::FieldDef> fields;
  QVector<QVariant> row;
  const auto text = [&](const char* name, const QString& value) {
    fields.append({name, FieldType::String, int(value.size())});
    row.append(value);
  };
  const auto number = [&](const char* name) {
    fields.append({name, FieldType::Double});
    row.append(999999.0);
  };
  text("P_LINHA_PRODUCAO", "9999 - " + QString(60, u'M'));
  fields.append({"P_DATA_ABATE", FieldType::DateTime});
  row.append(QDateTime(QDate(2026, 12, 28), QTime()));
  text("SIF", QString(20, u'9') + " - " + QString(40, u'M'));
  for (int slot = 1; slot <= 6; ++slot)
    text(qPrintable(QString("CABECALHO%1").arg(slot)), slot % 2 ? "WWWW" : "CONS");
  number("NUMERO_CAMARA");
  row.last() = 9999.0;
  text("DESCRICAO", QString(40, u'M'));
  for (const char* count :
       {"TOTAL_HABILITADO_ABATE", "TOTAL_PH_FORA_FAIXA", "TOTAL_TEMPO_MATURACAO", "TOTAL1",
        "TOTAL2", "TOTAL3", "TOTAL4", "TOTAL5", "TOTAL6", "TOTAL_MERCADO_INTERNO"})
    number(count);
  text("USUARIO", QString(30, u'M'));
  rows.assign(fields, {row});
}

// What a text needs across at its font, in millimetres.
double neededMm(const DrawItem& text) {
  QBuffer nowhere;
  QPdfWriter measure(&nowhere);
  measure.setResolution(1200);
  QFont font(installedFamily(text.font.family));
  font.setPointSizeF(text.font.size);
  font.setBold(text.font.bold);
  return QFontMetricsF(font, &measure).horizontalAdvance(text.text) / 1200 * 25.4;
}

// A vertical rule as its stroke lies on the page, in millimetres.
struct Rule {
  double left, right, top, bottom;
};

// The vertical rules of a page: lines, and the sides of outlined boxes (drawn inside the box).
QVector<Rule> verticalRules(const Page& page) {
  constexpr double pen = 0.75 * 25.4 / 72;
  QVector<Rule> rules;
  for (const DrawItem& item : page.items) {
    if (item.type == DrawItem::Type::Line && item.line.x1() == item.line.x2())
      rules.append({item.line.x1() - pen / 2, item.line.x1() + pen / 2,
                    std::min(item.line.y1(), item.line.y2()),
                    std::max(item.line.y1(), item.line.y2())});
    if (item.type == DrawItem::Type::Box && item.outline) {
      const QRectF& r = item.rect;
      rules.append({r.left(), r.left() + pen, r.top(), r.bottom()});
      rules.append({r.right() - pen, r.right(), r.top(), r.bottom()});
    }
  }
  return rules;
}

// Clear space seen between a text and a rule at 200 dpi: two dots and more.
constexpr double kVisibleGapMm = 0.3;

// Every text of the page at the longest values, with one slot shown and with all six: its box
// lies clear of every rule beside it, what it draws fits the box once condensed, and the counts,
// abbreviations and page number are condensed evenly, never cut.
TEST(R211Layout, EveryTextKeepsClearOfTheRulesAtTheLongestValues) {
  for (const int shown : {1, 6}) {
    SCOPED_TRACE(shown);
    Report report;
    vrexa::r211::loadR211Layout(report);
    vrexa::data::ClientDataSet rows;
    fillLongestRow(rows);
    report.pipeline().setDataSet(&rows);
    vrexa::r211::ReportGeometry geometry(report);
    vrexa::r211::DestinationColumns columns(geometry);
    columns.reset();
    for (int slot = 1; slot <= shown; ++slot) columns.showSlot(slot);
    columns.placeMarketColumn();
    ScreenDevice screen;
    report.attachDevice(&screen);
    report.PrintToDevices();
    ASSERT_EQ(screen.pageCount(), 1);
    const Page page = screen.page(1);
    const QVector<Rule> rules = verticalRules(page);
    int texts = 0;
    for (DrawItem item : page.items) {
      if (item.type != DrawItem::Type::Text) continue;
      ++texts;
      if (item.text.startsWith(QStringLiteral("Página ")))
        item.text = QStringLiteral("Página 9999");
      SCOPED_TRACE(item.text.toStdString());
      const QRectF& box = item.rect;
      for (const Rule& rule : rules) {
        if (rule.bottom <= box.top() || rule.top >= box.bottom()) continue;
        if (rule.right <= box.left() - 1 || rule.left >= box.right() + 1) continue;  // afar
        EXPECT_TRUE(rule.right + kVisibleGapMm <= box.left() ||
                    rule.left - kVisibleGapMm >= box.right())
            << "a rule at " << rule.left << " mm beside the box " << box.left() << "-"
            << box.right();
      }
      const double condensed = box.width() / neededMm(item);
      // The narrowest is "WWWW" in a slot's title, at about two thirds of its width.
      const bool name = item.text.contains(QStringLiteral("MMMM"));
      if (!name) EXPECT_GE(condensed, 0.6) << "too narrow a box: " << box.width() << " mm";
      if (item.text.startsWith(QStringLiteral("Página "))) EXPECT_GE(condensed, 1.0);
    }
    EXPECT_GE(texts, 30);
  }
}

}  // namespace
