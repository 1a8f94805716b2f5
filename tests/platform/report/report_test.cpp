#include <gtest/gtest.h>
#include <QDateTime>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <utility>

#include "platform/core/error.h"
#include "platform/reportdata/datasetrows.h"
#include "platform/reportui/printing.h"
#include "report_fixture.h"

namespace vrexa::report {
namespace {

using testing::BrazilianLocale;
using testing::SmallReport;
using testing::texts;

class Generation : public ::testing::Test {
 protected:
  Generation() { fixture.report.attachDevice(&screen); }
  Page page(int n) const { return screen.page(n); }
  Page lastPage() const { return screen.page(screen.pageCount()); }

  BrazilianLocale locale;
  SmallReport fixture;
  ScreenDevice screen;
};

struct PageCountCase {
  int rows;
  int pages;
};

void PrintTo(const PageCountCase& c, std::ostream* os) {
  *os << c.rows << " rows";
}

class PageCount : public Generation, public ::testing::WithParamInterface<PageCountCase> {};

TEST_P(PageCount, FiveRowsFitOnAPageAndTheSummaryFollowsTheLastRow) {
  fixture.fill(GetParam().rows);
  fixture.report.PrintToDevices();
  ASSERT_EQ(screen.pageCount(), GetParam().pages);
  EXPECT_TRUE(texts(lastPage()).contains("0")) << "summary on the last page";
  for (int n = 1; n < screen.pageCount(); ++n) EXPECT_FALSE(texts(page(n)).contains("0"));
}

INSTANTIATE_TEST_SUITE_P(Rows, PageCount,
                         ::testing::Values(PageCountCase{1, 1}, PageCountCase{5, 1},
                                           PageCountCase{6, 2}, PageCountCase{11, 3}));

TEST_F(Generation, EveryPageHasHeaderAndNumberedFooter) {
  fixture.fill(7);
  fixture.report.PrintToDevices();
  ASSERT_EQ(screen.pageCount(), 2);
  // The header prints the row current when the page starts.
  EXPECT_EQ(texts(page(1)).mid(0, 2), QStringList({"Relatório de teste", "R1"}));
  EXPECT_EQ(texts(page(2)).mid(0, 2), QStringList({"Relatório de teste", "R6"}));
  EXPECT_EQ(texts(page(1)).last(), "Página 1");
  EXPECT_EQ(texts(page(2)).last(), "Página 2");
  EXPECT_TRUE(texts(page(2)).contains("7.000")) << "display format with the thousands separator";
}

TEST_F(Generation, SumsTakeEachRowAsTheDetailHandlerLeftIt) {
  fixture.fill(3);
  fixture.fillTotalsBeforePrint();
  fixture.report.PrintToDevices();
  const QStringList summary = texts(lastPage());
  EXPECT_TRUE(summary.contains("12.000")) << summary.join('|').toStdString();  // 2*(1+2+3)*1000
  EXPECT_EQ(summary.count("0"), 1)
      << "the zero sum without blank-when-zero prints 0, the other nothing";
  EXPECT_DOUBLE_EQ(fixture.report.element<FieldSum>("sumTotal").total(), 12000);
}

TEST_F(Generation, SecondGenerationStartsTheSumsAgain) {
  fixture.fill(2);
  fixture.fillTotalsBeforePrint();
  fixture.report.PrintToDevices();
  fixture.report.PrintToDevices();
  EXPECT_TRUE(texts(lastPage()).contains("6.000"));
}

// A sum totals the rows its band stands for: the summary the run, the page footer its own page,
// the page header the pages before it, the detail band the rows up to its own.
struct BandSumCase {
  BandKind band;
  std::vector<double> printed;  // in print order, over the pages
};

TEST_F(Generation, EachSumTotalsTheRowsOfWhereItsBandPrints) {
  fixture.fill(7);  // QTD 1000..7000: five rows on page 1, two on page 2
  const std::vector<BandSumCase> cases{
      {BandKind::PageHeader, {0, 15000}},
      {BandKind::Detail, {1000, 3000, 6000, 10000, 15000, 21000, 28000}},
      {BandKind::PageFooter, {15000, 13000}},
      {BandKind::Summary, {28000}}};
  for (const BandSumCase& c : cases) {
    auto& sum = fixture.report.band(c.band).add<FieldSum>("qtdSum");
    sum.field = "QTD";
    sum.setRectMm(QRectF(150, 0, 25, 4));
  }
  PageCollector collector;
  fixture.report.generate({&collector});
  for (const BandSumCase& c : cases) {
    std::vector<double> printed;
    for (const Page& generated : collector.pages)
      for (const PrintedBand& band : generated.bands)
        if (band.kind == c.band)
          for (const PrintedValue& value : band.values)
            if (value.element == "qtdSum") printed.push_back(value.value.toDouble());
    EXPECT_EQ(printed, c.printed) << "band " << int(c.band);
  }
}

TEST_F(Generation, NoRowsGiveOneBlankPage) {
  fixture.fill(0);
  int beforePrint = 0;
  fixture.report.setBeforePrint([&] { ++beforePrint; });
  fixture.report.PrintToDevices();
  ASSERT_EQ(screen.pageCount(), 1);
  EXPECT_TRUE(page(1).items.isEmpty());
  EXPECT_EQ(beforePrint, 1);
}

// A report that says what it found even when it found nothing keeps its heading, summary and
// footer on its one page.
TEST_F(Generation, NoRowsWithBandsGiveTheHeadingSummaryAndFooter) {
  fixture.fill(0);
  fixture.report.setNoData(NoDataBehavior::Bands);
  fixture.report.PrintToDevices();
  ASSERT_EQ(screen.pageCount(), 1);
  const QStringList all = texts(page(1));
  EXPECT_TRUE(all.contains("Relatório de teste"));  // the header
  EXPECT_TRUE(all.contains("0"));                   // the summary's sums
  EXPECT_TRUE(all.contains("Página 1"));            // the footer
  EXPECT_EQ(fixture.report.notice(), fixture.report.noDataNotice());
}

TEST_F(Generation, HiddenElementsDrawNothingAndLaterElementsDrawOver) {
  fixture.fill(1);
  fixture.report.element("qtd").visible = false;
  fixture.report.PrintToDevices();
  const QStringList all = texts(page(1));
  EXPECT_FALSE(all.contains("1.000"));
  EXPECT_LT(all.indexOf("Relatório de teste"), all.indexOf("R1", 2)) << "header, then detail";
}

TEST_F(Generation, FailureInAHandlerLeavesNoPagesAndReachesTheCaller) {
  fixture.fill(3);
  fixture.report.band(BandKind::Detail).beforePrint = [] { throw Error("falhou"); };
  EXPECT_THROW(fixture.report.PrintToDevices(), Error);
  EXPECT_EQ(screen.pageCount(), 0);
  EXPECT_FALSE(screen.busy());
}

TEST(ElementGeometry, InchesLandWhereTheMillimetreDesignSays) {
  SmallReport fixture;
  fixture.fill(1);
  Element& qtd = fixture.report.element("qtd");
  qtd.setLeft(4.3671f);
  qtd.setWidth(0.5908f);
  EXPECT_NEAR(qtd.rectMm().left(), 110.924, 0.001);
  EXPECT_NEAR(qtd.rectMm().width(), 15.006, 0.001);
  EXPECT_NEAR(qtd.width(), 0.5908, 1e-6);

  ScreenDevice screen;
  fixture.report.attachDevice(&screen);
  fixture.report.PrintToDevices();
  for (const DrawItem& item : screen.page(1).items) {
    if (item.text != "1.000" && item.text != "1,000") continue;
    // Left margin 6.35 mm, detail band below the 20 mm header.
    EXPECT_NEAR(item.rect.left(), 6.35 + 4.3671 * 25.4, 0.001);
    EXPECT_NEAR(item.rect.top(), 6.35 + 20, 0.001);
    return;
  }
  FAIL() << "detail value not drawn";
}

TEST(ElementLookup, ByNameOverAllBandsAndByKind) {
  SmallReport fixture;
  EXPECT_EQ(fixture.report.element("pageNo").kind(), ElementKind::SystemValue);
  EXPECT_TRUE(fixture.report.element<FieldSum>("sumZeroBlank").blankWhenZero);
  EXPECT_EQ(fixture.report.findElement("nothing"), nullptr);
  EXPECT_THROW(fixture.report.element("nothing"), Error);
  EXPECT_THROW(fixture.report.element<Image>("qtd"), Error);
}

class Printing : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  SmallReport fixture;
};

TEST_F(Printing, WithoutAWayToThePrinterNothingIsGenerated) {
  fixture.fill(3);
  int generated = 0;
  fixture.report.setBeforePrint([&] { ++generated; });
  fixture.report.setDeviceType(DeviceType::Printer);
  EXPECT_THROW(fixture.report.Print(), Error);
  EXPECT_EQ(generated, 0);
}

TEST_F(Printing, CancelledDialogPrintsNothing) {
  fixture.fill(3);
  int generated = 0;
  fixture.report.setBeforePrint([&] { ++generated; });
  setPrintDialog(fixture.report, [](PrintRequest&) { return false; });
  fixture.report.setDeviceType(DeviceType::Printer);
  fixture.report.Print();
  EXPECT_EQ(generated, 1) << "only the layout that counts the pages the dialog proposes";
}

// The dialog proposes the pages of a layout of its own; the pages printed are laid out when
// printing is pressed, as many, and carry that time, not the time the dialog opened.
TEST_F(Printing, ThePagesPrintedCarryTheTimePrintingWasPressed) {
  fixture.fill(11);
  auto& printedAt = fixture.report.band(BandKind::PageFooter).add<SystemValue>("printedAt");
  printedAt.value = SystemValue::Value::PrintDateTime;
  printedAt.setRectMm(QRectF(100, 0, 40, 5));
  FileOutput output = fixture.report.outputToFile();
  output.allowed = true;
  fixture.report.setOutputToFile(output);
  int proposed = 0;
  QDateTime pressed;
  const QString file = dir.filePath("emissao.pdf");
  setPrintDialog(fixture.report, [&](PrintRequest& request) {
    proposed = request.pageCount;
    // The user takes a while: the clock passes to another second before pressing.
    const QDateTime opened = QDateTime::currentDateTime();
    while (QDateTime::currentDateTime().toSecsSinceEpoch() == opened.toSecsSinceEpoch())
      QThread::msleep(10);
    pressed = QDateTime::currentDateTime();
    request.target = PrintTarget::PdfFile;
    request.fileName = file;
    return true;
  });
  fixture.report.setDeviceType(DeviceType::Printer);
  fixture.report.Print();
  EXPECT_GT(proposed, 1);
  EXPECT_TRUE(testing::runTool("pdfinfo", {file})
                  .contains(QRegularExpression(QString("Pages: +%1\n").arg(proposed))));
  const QRegularExpressionMatch stamp =
      QRegularExpression("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d")
          .match(testing::runTool("pdftotext", {file, "-"}));
  ASSERT_TRUE(stamp.hasMatch());
  const QDateTime printed = QDateTime::fromString(stamp.captured(), "dd/MM/yyyy hh:mm:ss");
  EXPECT_GE(printed.toSecsSinceEpoch(), pressed.toSecsSinceEpoch())
      << stamp.captured().toStdString();
}

}  // namespace
}  // namespace vrexa::report

namespace vrexa::report {
namespace {

// One header band of 60 mm over a one-row data set, for drawing checks.
class Drawing : public ::testing::Test {
 protected:
  Drawing() {
    rows.assign({{"N", data::FieldType::Double}}, {{1.0}});
    report.pipeline().setRows(std::make_unique<DataSetRows>(rows));
    report.band(BandKind::PageHeader).heightMm = 60;
    report.attachDevice(&screen);
  }
  QImage rendered(double dotsPerMm) {
    report.PrintToDevices();
    QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, screen.page(1), dotsPerMm);
    return image;
  }
  // The leftmost and rightmost inked pixel columns between two heights of the page (mm); -1 as
  // the last when nothing is inked.
  static std::pair<int, int> inkAcross(const QImage& page, double topMm, double bottomMm,
                                       double dotsPerMm) {
    int first = page.width(), last = -1;
    for (int y = int(topMm * dotsPerMm); y < int(bottomMm * dotsPerMm); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 160) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return {first, last};
  }
  data::ClientDataSet rows;
  Report report;
  ScreenDevice screen;
};

TEST_F(Drawing, ImageIsCentredAndStretchedKeepingItsAspect) {
  auto& image = report.band(BandKind::PageHeader).add<Image>("logo");
  image.setRectMm(QRectF(0, 0, 40, 40));
  image.picture = QImage(20, 10, QImage::Format_RGB32);
  image.picture.fill(Qt::red);
  const QImage page = rendered(4);
  const auto at = [&](double xMm, double yMm) { return page.pixelColor(xMm * 4, yMm * 4); };
  // The frame is 40 x 40 mm at the margins; the 2:1 picture fills its width, 20 mm high, centred.
  EXPECT_EQ(at(26.35, 26.35), QColor(Qt::red));
  EXPECT_EQ(at(7.5, 17.5), QColor(Qt::red));
  EXPECT_EQ(at(45.5, 35.5), QColor(Qt::red));
  EXPECT_EQ(at(26.35, 14), QColor(Qt::white));
  EXPECT_EQ(at(26.35, 39), QColor(Qt::white));
}

// "CONS" in Arial 8 is about 8.2 mm wide.
TEST_F(Drawing, EveryTextStaysAcrossWithinItsBox) {
  const struct {
    const char* text;
    double widthMm;
    Qt::Alignment alignment;
    bool fillsTheBox;  // condensed to the box's width rather than centred in it or cut
  } cases[] = {
      {"CONS", 12, Qt::AlignHCenter, false},
      {"CONS", 7.5, Qt::AlignHCenter, true},
      {"CONS", 7.5, Qt::AlignRight, true},
      {"CONSUMOINTERNO", 8, Qt::AlignRight, true},
  };
  Band& header = report.band(BandKind::PageHeader);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    auto& label = header.add<Label>(QString("text%1").arg(i));
    label.caption = cases[i].text;
    label.alignment = cases[i].alignment;
    label.setRectMm(QRectF(20, 10 * i, cases[i].widthMm, 4));
  }
  constexpr double k = 8;  // dots per millimetre
  const QImage page = rendered(k);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    const double left = 6.35 + 20, right = left + cases[i].widthMm;
    const auto [first, last] = inkAcross(page, 6.35 + 10 * i, 6.35 + 10 * i + 5, k);
    ASSERT_GE(last, 0) << "something drawn";
    EXPECT_GE(first, int(left * k)) << "starts inside its box";
    EXPECT_LE(last, int(right * k) + 1) << "ends inside its box";
    if (cases[i].fillsTheBox) {
      EXPECT_LE(first, int((left + 0.6) * k));
      EXPECT_GE(last, int((right - 0.6) * k));
    } else {
      EXPECT_NEAR((first + last) / 2.0 / k, (left + right) / 2, 0.3) << "centred";
    }
  }
}

// A long name is condensed, down to half its width, rather than losing its last word.
TEST_F(Drawing, ALongNameKeepsItsLastWordCondensed) {
  auto& label = report.band(BandKind::PageHeader).add<Label>("name");
  label.caption = "CONS I";
  constexpr double k = 8;  // dots per millimetre
  constexpr double left = 6.35 + 20;
  // Which pixel columns of the label's line hold ink, from its box's left edge on.
  const auto inkColumns = [&](double widthMm) {
    label.setRectMm(QRectF(20, 0, widthMm, 4));
    const QImage page = rendered(k);
    std::vector<bool> inked;
    for (int x = int(left * k); x <= int((left + widthMm) * k); ++x) {
      bool any = false;
      for (int y = int(6.35 * k); y < int((6.35 + 4) * k); ++y)
        any = any || qGray(page.pixel(x, y)) < 160;
      inked.push_back(any);
    }
    return inked;
  };
  // The name's own width, whatever the font, then a box of some 60 % of it.
  const std::vector<bool> wide = inkColumns(100);
  const auto lastInWide = std::find(wide.rbegin(), wide.rend(), true);
  ASSERT_NE(lastInWide, wide.rend());
  const double nameMm = double(std::distance(lastInWide, wide.rend())) / k;
  const std::vector<bool> inked = inkColumns(nameMm * 0.62);
  // The "I" is the last ink, at the box's right edge, after the blank of the space.
  const auto lastInk = std::find(inked.rbegin(), inked.rend(), true);
  ASSERT_NE(lastInk, inked.rend());
  EXPECT_LE(std::distance(inked.rbegin(), lastInk), int(0.6 * k)) << "ink up to the edge";
  const auto gap = std::find(lastInk, inked.rend(), false);
  EXPECT_NE(gap, inked.rend()) << "a blank before the I";
  EXPECT_LE(std::distance(lastInk, gap), int(0.5 * k)) << "the I is one thin stroke";
}

// One painter draws a page at one zoom, then at another and back, as the viewer does: what it
// measured at one scale must not decide at another. A text that fits is drawn whole where its
// alignment puts it; one that does not is condensed and cut at its box's edges; and a "j" whose
// hook reaches left of its pen is cut at its box's left edge, though its advance fits the box.
TEST_F(Drawing, TextsKeepToTheirBoxesAtEveryZoomOfOnePainter) {
  enum class Placed { Centred, FillingTheBox, FromTheLeftEdge };
  const struct {
    const char* text;
    double points;
    double widthMm;
    Qt::Alignment alignment;
    Placed placed;
  } cases[] = {
      {"CONS", 8, 12, Qt::AlignHCenter, Placed::Centred},
      {"CONS", 8, 7.5, Qt::AlignHCenter, Placed::FillingTheBox},
      {"CONSUMOINTERNO", 8, 8, Qt::AlignRight, Placed::FillingTheBox},
      {"jejum", 40, 45, Qt::AlignLeft, Placed::FromTheLeftEdge},
  };
  constexpr double kRowMm = 20;
  Band& header = report.band(BandKind::PageHeader);
  header.heightMm = kRowMm * std::size(cases);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    auto& label = header.add<Label>(QString("text%1").arg(i));
    label.caption = cases[i].text;
    label.font.size = cases[i].points;
    label.alignment = cases[i].alignment;
    label.setRectMm(QRectF(20, kRowMm * i, cases[i].widthMm, 4));
  }
  report.PrintToDevices();
  PagePainter painter;
  for (const double k : {8.0, 4.0, 8.0}) {  // dots per millimetre
    QImage page(qRound(210 * k), qRound(297 * k), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter onPage(&page);
    painter.draw(onPage, screen.page(1), k);
    onPage.end();
    for (int i = 0; i < int(std::size(cases)); ++i) {
      SCOPED_TRACE(::testing::Message() << cases[i].text << " at " << k << " dots/mm");
      const double left = 6.35 + 20, right = left + cases[i].widthMm, top = 6.35 + kRowMm * i;
      const auto [first, last] = inkAcross(page, top, top + kRowMm, k);
      ASSERT_GE(last, 0) << "something drawn";
      EXPECT_GE(first, int(left * k)) << "starts inside its box";
      EXPECT_LE(last, int(right * k) + 1) << "ends inside its box";
      switch (cases[i].placed) {
        case Placed::Centred:
          EXPECT_NEAR((first + last) / 2.0 / k, (left + right) / 2, 0.3);
          break;
        case Placed::FillingTheBox:
          EXPECT_LE(first, int((left + 0.6) * k));
          EXPECT_GE(last, int((right - 0.6) * k));
          break;
        case Placed::FromTheLeftEdge:
          EXPECT_LE(first, int(left * k) + 1) << "the hook reaches the edge";
          EXPECT_LE(last, int((right - 5) * k)) << "not condensed";
          break;
      }
    }
  }
}

TEST_F(Drawing, BoxFillWithoutOutlineAndRulesAlongTheirEdge) {
  Band& header = report.band(BandKind::PageHeader);
  auto& grey = header.add<Box>("grey");
  grey.setRectMm(QRectF(10, 10, 20, 10));
  grey.fill = QColor(215, 215, 215);
  grey.outline = false;
  auto& rule = header.add<Line>("rule");
  rule.edge = Line::Edge::Left;
  rule.followsBand = true;
  rule.setRectMm(QRectF(100, 5, 2.6, 3));
  auto& top = header.add<Line>("top");
  top.edge = Line::Edge::Top;
  top.setRectMm(QRectF(0, 50, 180, 0.3));
  const QImage page = rendered(4);
  // The box spans 16.35 to 36.35 mm across; an outline would darken its first quarter millimetre.
  EXPECT_EQ(page.pixelColor(4 * 25, 4 * 20), QColor(215, 215, 215));
  EXPECT_EQ(page.pixelColor(4 * 16.5, 4 * 20), QColor(215, 215, 215)) << "no outline";

  const QVector<DrawItem> items = screen.page(1).items;
  ASSERT_EQ(items.size(), 3);
  const double half = 0.75 * 25.4 / 72 / 2;
  // The vertical rule runs the band's full height at the frame's left edge.
  EXPECT_EQ(items[1].line, QLineF(6.35 + 100 + half, 6.35, 6.35 + 100 + half, 6.35 + 60));
  // A horizontal rule keeps its own width, at the frame's top.
  EXPECT_EQ(items[2].line, QLineF(6.35, 6.35 + 50 + half, 6.35 + 180, 6.35 + 50 + half));
}

}  // namespace
}  // namespace vrexa::report
