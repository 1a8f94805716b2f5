/*
 * Checks the PDF output end to end with external tools. pdfinfo checks the page count, size and
 * title, pdftotext the extractable text, and pdfFonts the fonts and their embedding. Outside
 * Windows, a second test checks that each file output fails on a full disk and leaves the earlier
 * file untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "platform/core/error.h"
#include "report_fixture.h"
#include "support/files.h"
#include "support/pdf.h"

namespace vrexa::report {
namespace {

using testing::runTool;

TEST(PdfDevice, WritesExtractableTextWithEmbeddedFontsOnA4) {
  testing::BrazilianLocale locale;
  testing::SmallReport fixture;
  // An extra footer label in another family checks that its text is extracted; the test also
  // expects a second embedded font among the file's fonts.
  auto& maker = fixture.report.band(BandKind::PageFooter).add<Label>("maker");
  maker.caption = "Feito com Verdana";
  maker.font.family = "Verdana";
  maker.setRectMm(QRectF(40, 0, 40, 4));
  // Six rows at five detail rows per page give two pages.
  fixture.fill(6);
  QTemporaryDir dir;
  const QString file = dir.filePath("report.pdf");
  fixture.report.printToPdf(file);

  const QString info = runTool("pdfinfo", {file});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\\n"))) << info.toStdString();
  // A4 is 595 x 842 points; the pattern also accepts 841 to allow for rounding.
  EXPECT_TRUE(
      info.contains(QRegularExpression("Page size: +595[.\\d]* x 84[12][.\\d]* pts \\(A4\\)")))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Title: +Report")));

  const QString text = runTool("pdftotext", {"-layout", file, "-"});
  for (const char* expected :
       {"Relatório de teste", "R6", "6.000", "Página 2", "Feito com Verdana"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

  const QList<test::PdfFont> fonts = test::pdfFonts(file);
  ASSERT_GE(fonts.size(), 2) << "Liberation Sans and DejaVu Sans";
  QStringList names;
  for (const test::PdfFont& font : fonts) {
    EXPECT_TRUE(font.embedded) << font.name.toStdString();
    names << font.name;
  }
  EXPECT_TRUE(names.join('\n').contains("LiberationSans"));
  EXPECT_TRUE(names.join('\n').contains("DejaVuSans"));
}

#if !defined(_WIN32)
// A disk that fills up while a file output is written takes part of a write without an error:
// the output must still fail and leave the previous file as it was, with no stray file.
TEST(FileOutputs, ADiskFillingUpLeavesThePreviousFileUntouched) {
  testing::SmallReport fixture;
  fixture.fill(12);
  QTemporaryDir dir;
  const QString file = dir.filePath("report");
  for (const testing::OutputCase& output : testing::fileOutputs()) {
    SCOPED_TRACE(output.what);
    // A first save that succeeds leaves a file whose bytes are compared after the failed save.
    output.save(fixture.report, file);
    QFile previous(file);
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    const QByteArray before = previous.readAll();
    previous.close();
    {
      // While `full` is alive the save is expected to throw Error; leaving the block ends that
      // state before the file is read back.
      test::FullDisk full(64);
      EXPECT_THROW(output.save(fixture.report, file), Error);
    }
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), before);
    // Only "report" may remain in the folder, so no partly written or temporary file is left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report"});
  }
}
#endif

}  // namespace
}  // namespace vrexa::report
