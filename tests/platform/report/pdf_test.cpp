#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "platform/core/error.h"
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

// File-size limits stand for a full disk where the system has them (POSIX).
#if !defined(_WIN32)
// Writes past `bytes` into any file fail as on a full disk, while it lives.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

// A disk that fills up while a file output is written takes part of a write without an error:
// the output must still fail and leave the previous file as it was, with no stray file.
TEST(FileOutputs, ADiskFillingUpLeavesThePreviousFileUntouched) {
  testing::SmallReport fixture;
  fixture.fill(12);
  QTemporaryDir dir;
  const QString file = dir.filePath("report");
  for (const testing::OutputCase& output : testing::fileOutputs()) {
    SCOPED_TRACE(output.what);
    output.save(fixture.report, file);
    QFile previous(file);
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    const QByteArray before = previous.readAll();
    previous.close();
    {
      FullDisk full(64);
      EXPECT_THROW(output.save(fixture.report, file), Error);
    }
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report"});
  }
}
#endif

}  // namespace
}  // namespace vrexa::report
