// The printed R211 page as a user reads it, over the rows of the report's own statement: every
// field reads a column of those rows, nothing leaves the paper's printable area, each count
// stands in its own column under its caption and above its total, the rules continue the column
// borders, and every text keeps clear of the rules at the longest values.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/report/device.h"
#include "platform/report/report.h"
#include "reports/r211/destinationcolumns.h"
#include "reports/r211/r211report.h"
#include "support/standin.h"

using namespace vrexa;
using namespace vrexa::report;
using vrexa::r211::DestinationColumns;

namespace {

const QDate kDay(2026, 12, 28);
constexpr double kLine = 9999;
// Two pages of rows, so that the header and the footer print again and the summary moves on.
constexpr int kTwoPagesOfChambers = 70;
// How far two edges of a column may lie apart and still be seen as one line on paper.
constexpr double kSameEdgeMm = 0.6;

// The statements of a slaughter day of line kLine: the line and its company named to their
// columns' full length, `chambers` chambers of four-digit numbers and 40-letter names, each
// opened that day, and one side of the first chamber sent to each of `destinations`
// destinations of four wide letters.
QStringList companyAndLine() {
  const QString name(60, u'M');
  const QString sif(20, u'9');
  return {QString("INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) "
                  "VALUES (1, '%1', '%2', 'MM')")
              .arg(sif, name),
          QString("INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, "
                  "DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) "
                  "VALUES (%1, 1, '%2', 1, 'M', '%3', '%2')")
              .arg(kLine)
              .arg(name, sif)};
}

QStringList openedChambers(int chambers) {
  QStringList sql;
  for (int c = 1; c <= chambers; ++c)
    sql << QString(
               "INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) "
               "VALUES (%1, %2, '%3')")
               .arg(c)
               .arg(10000 - c)
               .arg(QString(40, u'M'))
        << QString(
               "INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA "
               "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) "
               "VALUES (%1, %1, %2, DATE '%3')")
               .arg(c)
               .arg(kLine)
               .arg(kDay.toString(Qt::ISODate));
  return sql;
}

QStringList sidesToDestinations(int destinations) {
  QStringList sql;
  for (int d = 1; d <= destinations; ++d)
    sql << QString(
               "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, "
               "MERCADO_INTERNO) VALUES (%1, '%2', %3)")
               .arg(d)
               .arg(d % 2 ? "WWWW" : "CONS")
               .arg(d == 1 ? 1 : 0)
        << QString(
               "INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) "
               "VALUES (%1, %1)")
               .arg(d)
        << QString(
               "INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) "
               "VALUES (%1, %1)")
               .arg(d)
        << QString(
               "INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
               "(ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (1, %1, 1)")
               .arg(d);
  return sql;
}

// That day at its longest values, prepared as the form prepares it; then every count of every
// row is set to six digits and the user's name to 30 letters, values no small day reaches.
class LongestDay {
 public:
  LongestDay(int destinations, int chambers) {
    db_.sql(companyAndLine() + openedChambers(chambers) + sidesToDestinations(destinations));
    connection_ = db_.connect();
    r211_ = std::make_unique<r211::R211Report>(*connection_, [] { return std::nullopt; });
    r211_->prepare(kLine, kDay);
    widenEveryRow();
  }

  Report& report() { return r211_->ppRelatorio(); }
  data::ClientDataSet& rows() { return r211_->cds_Relatorio(); }

  // The pages as they print.
  QVector<Page> pages() {
    ScreenDevice screen;
    report().attachDevice(&screen);
    report().PrintToDevices();
    report().detachDevice(&screen);
    QVector<Page> out;
    for (int n = 1; n <= screen.pageCount(); ++n) out << screen.page(n);
    return out;
  }

 private:
  void widenEveryRow() {
    report().band(BandKind::Detail).beforePrint = nullptr;  // it would put the day's counts back
    data::ClientDataSet& data = rows();
    for (data.first(); !data.eof(); data.next()) {
      data.edit();
      for (int i = 0; i < data.fieldCount(); ++i) {
        const QString& name = data.fieldDef(i).name;
        if (name.startsWith(QStringLiteral("TOTAL"))) data.field(i).setAsFloat(999999);
      }
      data.fieldByName(QStringLiteral("USUARIO")).setAsString(QString(30, u'M'));
      data.post();
    }
    data.first();
  }

  test::StandinDb db_;
  std::unique_ptr<data::Connection> connection_;
  std::unique_ptr<r211::R211Report> r211_;
};

const QString* fieldOf(const Element& e) {
  if (e.kind() == ElementKind::FieldText) return &static_cast<const FieldText&>(e).field;
  if (e.kind() == ElementKind::FieldSum) return &static_cast<const FieldSum&>(e).field;
  return nullptr;
}

QString formatOf(const Element& e) {
  if (e.kind() == ElementKind::FieldText) return static_cast<const FieldText&>(e).displayFormat;
  if (e.kind() == ElementKind::FieldSum) return static_cast<const FieldSum&>(e).displayFormat;
  return {};
}

bool isNumber(data::FieldType type) {
  using data::FieldType;
  return type != FieldType::String && type != FieldType::DateTime &&
         type != FieldType::DateTimeStamp && type != FieldType::Blob && type != FieldType::Unknown;
}

bool isText(const Element& e) {
  return e.kind() == ElementKind::Label || e.kind() == ElementKind::FieldText ||
         e.kind() == ElementKind::FieldSum || e.kind() == ElementKind::SystemValue;
}

const Element* elementOfField(const Band& band, const QString& field) {
  for (const auto& e : band.elements())
    if (e->visible && fieldOf(*e) && *fieldOf(*e) == field) return e.get();
  return nullptr;
}

// The header's column boxes: the visible outlined boxes of its last row, down to its bottom.
QVector<QRectF> columnBoxes(const Report& report) {
  const Band& header = report.band(BandKind::PageHeader);
  QVector<QRectF> boxes;
  for (const auto& e : header.elements())
    if (e->visible && e->kind() == ElementKind::Box && static_cast<const Box&>(*e).outline &&
        std::abs(e->rectMm().bottom() - header.heightMm) < kSameEdgeMm)
      boxes << e->rectMm();
  return boxes;
}

// The column boxes over the middle of `rect` (a text's box may reach under a column's rule: the
// text keeps clear of it all the same).
QVector<QRectF> columnsHolding(const QVector<QRectF>& columns, const QRectF& rect) {
  QVector<QRectF> holding;
  for (const QRectF& column : columns)
    if (rect.center().x() > column.left() && rect.center().x() < column.right()) holding << column;
  return holding;
}

bool nearAny(double x, const QVector<double>& edges) {
  return std::any_of(edges.begin(), edges.end(),
                     [x](double edge) { return std::abs(edge - x) < kSameEdgeMm; });
}

// The days of the report: no destination column, the one widened column, two, and all six.
const int kDestinationCounts[] = {0, 1, 2, 6};

TEST(R211Layout, EveryFieldReadsAColumnOfTheRowsInItsKindAndEveryNameIsOne) {
  LongestDay day(6, 1);
  data::ClientDataSet& rows = day.rows();
  QSet<QString> names;
  for (BandKind kind :
       {BandKind::PageHeader, BandKind::Detail, BandKind::PageFooter, BandKind::Summary}) {
    const Band& band = day.report().band(kind);
    EXPECT_GT(band.heightMm, 0);
    for (const auto& e : band.elements()) {
      SCOPED_TRACE(e->name().toStdString());
      // The destination columns find their elements by name.
      EXPECT_FALSE(names.contains(e->name())) << "two elements of one name";
      names << e->name();
      const QString* field = fieldOf(*e);
      if (!field) continue;
      const int column = rows.fieldIndex(*field);
      ASSERT_GE(column, 0) << "no column " << field->toStdString() << " in the report's rows";
      const data::FieldType type = rows.fieldDef(column).type;
      if (e->kind() == ElementKind::FieldSum) {
        EXPECT_TRUE(isNumber(type)) << "a total over a column that holds no number";
        // A total prints as the cells it adds up.
        const Element* cell = elementOfField(day.report().band(BandKind::Detail), *field);
        ASSERT_NE(cell, nullptr) << "a total of a column the rows do not show";
        EXPECT_EQ(formatOf(*e), formatOf(*cell));
      }
      const bool dateFormat = formatOf(*e).contains(QStringLiteral("yyyy"));
      EXPECT_EQ(dateFormat, type == data::FieldType::DateTime) << "a date without its format";
    }
  }
}

TEST(R211Layout, NothingLeavesThePrintableAreaOnAnyPage) {
  for (const int destinations : kDestinationCounts) {
    SCOPED_TRACE(destinations);
    LongestDay day(destinations, kTwoPagesOfChambers);
    const QRectF inside = day.report().page().printableMm().adjusted(-0.01, -0.01, 0.01, 0.01);
    const QVector<Page> pages = day.pages();
    ASSERT_EQ(pages.size(), 2);
    for (const Page& page : pages)
      for (const DrawItem& item : page.items) {
        const QRectF drawn = item.type == DrawItem::Type::Line
                                 ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                 : item.rect;
        EXPECT_TRUE(drawn.left() >= inside.left() && drawn.right() <= inside.right() &&
                    drawn.top() >= inside.top() && drawn.bottom() <= inside.bottom())
            << "page " << page.number << ": " << item.text.toStdString() << " at " << drawn.left()
            << "," << drawn.top() << " " << drawn.width() << " x " << drawn.height();
      }
  }
}

// One cell of the rows under each column box, and none beside the columns.
void expectOneCellUnderEachColumn(const Band& detail, const QVector<QRectF>& columns) {
  QVector<QRectF> filled;
  for (const auto& e : detail.elements()) {
    if (!e->visible || !isText(*e)) continue;
    SCOPED_TRACE(e->name().toStdString());
    const QVector<QRectF> holding = columnsHolding(columns, e->rectMm());
    ASSERT_EQ(holding.size(), 1) << "a cell outside the header's columns";
    EXPECT_FALSE(filled.contains(holding[0])) << "two cells in one column";
    filled << holding[0];
  }
  EXPECT_EQ(filled.size(), columns.size()) << "a column without its cell";
}

QVector<double> columnEdges(const QVector<QRectF>& columns) {
  QVector<double> edges;
  for (const QRectF& column : columns) edges << column.left() << column.right();
  return edges;
}

// The rows' rules continue the column borders: one after each column, one before the first,
// none elsewhere.
void expectRulesAlongTheColumns(const Band& detail, const QVector<QRectF>& columns) {
  QVector<double> rules;
  for (const auto& e : detail.elements())
    if (e->visible && e->kind() == ElementKind::Line) rules << e->rectMm().left();
  double first = columns.first().left();
  for (const QRectF& column : columns) {
    first = std::min(first, column.left());
    EXPECT_TRUE(nearAny(column.right(), rules)) << "no rule after the column at " << column.left();
  }
  EXPECT_TRUE(nearAny(first, rules)) << "no rule before the first column";
  for (double rule : rules)
    EXPECT_TRUE(nearAny(rule, columnEdges(columns))) << "a rule at " << rule;
}

// The titles of the columns' row each stand in one column; a group box just above the columns
// spans whole columns.
void expectTitlesAndGroupsOnTheColumns(const Band& header, const QVector<QRectF>& columns) {
  const double columnsTop = columns.first().top();
  for (const auto& e : header.elements()) {
    const QRectF r = e->rectMm();
    if (!e->visible || columns.contains(r)) continue;
    SCOPED_TRACE(e->name().toStdString());
    if (isText(*e) && r.top() >= columnsTop)
      EXPECT_EQ(columnsHolding(columns, r).size(), 1) << "a title beside the columns";
    if (e->kind() == ElementKind::Box && std::abs(r.bottom() - columnsTop) < 1)
      EXPECT_TRUE(nearAny(r.left(), columnEdges(columns)) &&
                  nearAny(r.right(), columnEdges(columns)))
          << "a group box of part of a column";
  }
}

// Each count stands in its own column under its title and above its total, at every number of
// destination columns.
TEST(R211Layout, EachCountStandsInItsOwnColumnUnderItsTitleAndAboveItsTotal) {
  for (const int destinations : kDestinationCounts) {
    SCOPED_TRACE(destinations);
    LongestDay day(destinations, 1);
    const Report& report = day.report();
    const Band& header = report.band(BandKind::PageHeader);
    const Band& detail = report.band(BandKind::Detail);
    const QVector<QRectF> columns = columnBoxes(report);
    expectOneCellUnderEachColumn(detail, columns);
    expectRulesAlongTheColumns(detail, columns);
    expectTitlesAndGroupsOnTheColumns(header, columns);
    for (int slot = 1; slot <= std::min(destinations, DestinationColumns::kSlots); ++slot) {
      const Element* title =
          elementOfField(header, DestinationColumns::slotName("CABECALHO", slot));
      const Element* cell = elementOfField(detail, DestinationColumns::slotName("TOTAL", slot));
      ASSERT_TRUE(title && cell) << "slot " << slot;
      EXPECT_EQ(columnsHolding(columns, title->rectMm()), columnsHolding(columns, cell->rectMm()))
          << "slot " << slot;
    }
    // A total's digits end where its column's digits end.
    for (const auto& e : report.band(BandKind::Summary).elements()) {
      if (!e->visible || e->kind() != ElementKind::FieldSum) continue;
      const Element* cell = elementOfField(detail, *fieldOf(*e));
      ASSERT_NE(cell, nullptr) << e->name().toStdString();
      EXPECT_NEAR(e->rectMm().right(), cell->rectMm().right(), kSameEdgeMm)
          << e->name().toStdString();
    }
  }
}

// The captions in a column's header box, top to bottom, one line to a "/".
std::string captionsIn(const Band& header, const QVector<QRectF>& columns,
                       const QVector<QRectF>& column) {
  std::vector<const Label*> labels;
  for (const auto& e : header.elements())
    if (e->visible && e->kind() == ElementKind::Label &&
        e->rectMm().top() >= columns.first().top() &&
        columnsHolding(columns, e->rectMm()) == column)
      labels.push_back(static_cast<const Label*>(e.get()));
  std::sort(labels.begin(), labels.end(),
            [](const Label* a, const Label* b) { return a->rectMm().top() < b->rectMm().top(); });
  QStringList captions;
  for (const Label* label : labels) captions << label->caption;
  return captions.join(QStringLiteral(" / ")).toStdString();
}

// The table the plant reads: each column's caption over its cells, the counts as whole numbers
// grouped in thousands, the columns summed below the rows, and the group captions over theirs.
TEST(R211Layout, TheColumnsReadAsThePlantKnowsThem) {
  const QString counts = QStringLiteral("#,0;-#,0");
  const struct {
    const char* caption;
    const char* field;
    QString format;
    bool summed;
  } table[] = {
      {"Câmara", "NUMERO_CAMARA", "", false},
      {"Descrição", "DESCRICAO", "", false},
      {"Habilitados / Abate", "TOTAL_HABILITADO_ABATE", counts, true},
      {"PH Fora da / Faixa", "TOTAL_PH_FORA_FAIXA", counts, true},
      {"Tempo de / Maturação", "TOTAL_TEMPO_MATURACAO", counts, true},
      {"", "TOTAL1", counts, true},  // a destination's title is its abbreviation, a field
      {"", "TOTAL6", counts, true},
      {"MI", "TOTAL_MERCADO_INTERNO", counts, true},
  };
  const struct {
    const char* caption;
    const char* firstField;
    const char* lastField;
  } groups[] = {{"Desclassificados", "TOTAL_PH_FORA_FAIXA", "TOTAL_TEMPO_MATURACAO"},
                {"Habilitados", "TOTAL1", "TOTAL6"}};
  LongestDay day(6, 1);
  const Report& report = day.report();
  const Band& header = report.band(BandKind::PageHeader);
  const Band& detail = report.band(BandKind::Detail);
  const QVector<QRectF> columns = columnBoxes(report);
  for (const auto& row : table) {
    SCOPED_TRACE(row.field);
    const Element* cell = elementOfField(detail, row.field);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(captionsIn(header, columns, columnsHolding(columns, cell->rectMm())), row.caption);
    EXPECT_EQ(formatOf(*cell), row.format);
    EXPECT_EQ(elementOfField(report.band(BandKind::Summary), row.field) != nullptr, row.summed);
  }
  for (const auto& group : groups) {
    SCOPED_TRACE(group.caption);
    const double from = elementOfField(detail, group.firstField)->rectMm().left();
    const double to = elementOfField(detail, group.lastField)->rectMm().right();
    int over = 0;
    for (const auto& e : header.elements())
      if (e->kind() == ElementKind::Label &&
          static_cast<const Label&>(*e).caption == QString::fromUtf8(group.caption) &&
          e->rectMm().center().x() > from && e->rectMm().center().x() < to &&
          e->rectMm().bottom() <= columns.first().top() + 0.1)
        ++over;
    EXPECT_EQ(over, 1);
  }
}

TEST(R211Layout, ADayWithoutChamberOpeningsSaysSoOnItsOnePage) {
  LongestDay day(0, 0);
  EXPECT_EQ(day.pages().size(), 1);
  EXPECT_EQ(day.report().notice(), "Nenhuma abertura de câmara para esta linha e data.");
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

// Every text of every page at the longest values: its box lies clear of every rule beside it,
// what it draws fits the box once condensed, and the counts, abbreviations and page number are
// condensed evenly, never cut.
TEST(R211Layout, EveryTextKeepsClearOfTheRulesAtTheLongestValues) {
  for (const int destinations : kDestinationCounts) {
    SCOPED_TRACE(destinations);
    LongestDay day(destinations, kTwoPagesOfChambers);
    int texts = 0;
    for (const Page& page : day.pages()) {
      const QVector<Rule> rules = verticalRules(page);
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
    }
    EXPECT_GE(texts, 30 * 2);
  }
}

}  // namespace
