#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "report_fixture.h"

namespace vrexa::report {
namespace {

using testing::runTool;

TEST(PdfDevice, WritesExtractableTextWithEmbeddedFontsOnA4) {
  testing::BrazilianLocale locale;
  testing::SmallReport fixture;
  auto& maker = fixture.report.band(BandKind::PageFooter).add<Label>("maker");
  maker.caption = "Feito com Verdana";
  maker.font.family = "Verdana";
  maker.setRectMm(QRectF(40, 0, 40, 4));
  fixture.fill(6);
  QTemporaryDir dir;
  const QString file = dir.filePath("report.pdf");
  fixture.report.printToPdf(file);

  const QString info = runTool("pdfinfo", {file});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\\n"))) << info.toStdString();
  EXPECT_TRUE(
      info.contains(QRegularExpression("Page size: +595[.\\d]* x 84[12][.\\d]* pts \\(A4\\)")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Title: +Report")));

  const QString text = runTool("pdftotext", {"-layout", file, "-"});
  for (const char* expected :
       {"Relatório de teste", "R6", "6.000", "Página 2", "Feito com Verdana"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

  // pdffonts: two heading lines, then one line per font with "emb" as the fifth-last column.
  const QStringList fonts = runTool("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_GE(fonts.size(), 2) << "Liberation Sans and DejaVu Sans";
  for (const QString& line : fonts) {
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(columns.at(columns.size() - 5), "yes") << line.toStdString();
  }
  EXPECT_TRUE(fonts.join('\n').contains("LiberationSans"));
  EXPECT_TRUE(fonts.join('\n').contains("DejaVuSans"));
}

}  // namespace
}  // namespace vrexa::report
