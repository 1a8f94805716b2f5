/*
 * Tests the report archive: a generated report is written to a file, opened back as a report and
 * written again. Files that are not whole archives of a readable version are refused, and each
 * file output either writes the whole file or leaves the earlier one as it was. The fixture adds
 * an image, a filled box, a label in another font and a chart to the small report, so its archive
 * must carry each of these. painted generates a report onto a screen device and renders each page
 * to an image, so the original and the reopened report can be compared pixel for pixel.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "platform/report/archive.h"
#include "platform/report/chart.h"
#include "report_fixture.h"

namespace vrexa::report {
namespace {

// The small report with a picture, a grey box, a Verdana text and a chart's coloured strokes, so
// that every kind of draw item, both fonts and the colours go through the archive.
class ArchivedReportTest : public ::testing::Test {
 protected:
  ArchivedReportTest() {
    Band& header = fixture.report.band(BandKind::PageHeader);
    auto& logo = header.add<Image>("logo");
    logo.setRectMm(QRectF(150, 0, 40, 15));
    // A half-transparent fill, so the alpha channel must survive the archive.
    logo.picture = QImage(60, 20, QImage::Format_ARGB32);
    logo.picture.fill(QColor(200, 30, 30, 180));
    auto& shade = header.add<Box>("shade");
    shade.fill = QColor("#d7d7d7");
    shade.setRectMm(QRectF(0, 10, 60, 5));
    auto& maker = fixture.report.band(BandKind::PageFooter).add<Label>("maker");
    maker.caption = "Feito com Verdana";
    maker.font = FontStyle{"Verdana", 7, true};
    maker.setRectMm(QRectF(40, 0, 40, 4));
    auto& trend = header.add<Chart>("trend");
    trend.setRectMm(QRectF(60, 0, 80, 12));
    trend.categories = {"a", "b", "c"};
    trend.series = {{"pH", QColor(192, 57, 43), {1.0, 3.0, 2.0}}};
    // The rows are filled after the bands are set up, giving the two pages the first test expects.
    fixture.fill(7);
  }

  QString file(const QString& name) const { return dir.filePath(name); }
  QByteArray bytes(const QString& name) const {
    QFile f(file(name));
    // A missing file reads as a marker text, so a failure shows it rather than empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
  }
  void write(const QString& name, const QByteArray& content) const {
    QFile f(file(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }

  static QVector<QImage> painted(Report& report) {
    ScreenDevice screen;
    report.generate({&screen});
    QVector<QImage> images;
    for (int n = 1; n <= screen.pageCount(); ++n) {
      // The images are 420 by 594 pixels, drawn at scale 2.0, which matches the 210 by 297 page at
      // two pixels per unit.
      QImage image(420, 594, QImage::Format_ARGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      renderPage(painter, screen.page(n), 2.0);
      painter.end();
      images.append(image);
    }
    return images;
  }

  QTemporaryDir dir;
  testing::SmallReport fixture;
};

TEST_F(ArchivedReportTest, PagesReadBackPaintIdenticalImagesAndKeepTheJob) {
  fixture.report.setDocumentName("Mapa");
  fixture.report.setShowThumbnails(true);
  // The output path keeps its unexpanded folder token, which must come back unchanged.
  fixture.report.setOutputToFile({true, "($MyDocuments)/Report.pdf"});
  fixture.report.printToArchive(file("mapa"));
  const QVector<QImage> original = painted(fixture.report);

  const std::unique_ptr<Report> reopened = openArchive(file("mapa"));
  EXPECT_EQ(reopened->documentName(), "Mapa");
  EXPECT_EQ(reopened->page().paperMm, QSizeF(210, 297));
  EXPECT_TRUE(reopened->showThumbnails());
  EXPECT_TRUE(reopened->outputToFile().allowed);
  EXPECT_EQ(reopened->outputToFile().fileName, "($MyDocuments)/Report.pdf");
  // Only file output was allowed, so archive output must come back off.
  EXPECT_FALSE(reopened->outputToArchive().allowed);
  const QVector<QImage> replayed = painted(*reopened);
  ASSERT_EQ(original.size(), 2);
  ASSERT_EQ(replayed.size(), original.size());
  // QImage equality compares pixels, so a lost colour, font or item shows up as a differing page,
  // reported by its page number.
  for (int i = 0; i < original.size(); ++i) EXPECT_TRUE(replayed[i] == original[i]) << i + 1;

  // Saved again from the reopened report, the archive is the same to the byte.
  reopened->printToArchive(file("copia"));
  EXPECT_EQ(bytes("copia"), bytes("mapa"));
}

TEST_F(ArchivedReportTest, AFileThatIsNoWholeArchiveOfThisVersionIsRefusedWithItsReason) {
  fixture.report.printToArchive(file("bom"));
  const QByteArray good = bytes("bom");
  QByteArray otherVersion = good;
  otherVersion[11] = 4;  // the version's low byte, after the 8-byte signature
  QByteArray damagedBody = good;
  // XOR flips bits of the middle byte while the size stays the same, so only a check of the
  // content can notice.
  damagedBody[good.size() / 2] = char(damagedBody[good.size() / 2] ^ 0x55);
  const struct {
    const char* name;
    QByteArray content;
    const char* reason;
  } cases[] = {
      {"truncado", good.left(good.size() - 100), "está incompleto ou danificado"},
      {"so-o-cabecalho", good.left(20), "está incompleto ou danificado"},
      {"danificado", damagedBody, "está incompleto ou danificado"},
      {"versao-4", otherVersion, "é da versão 4; este programa abre as versões 1 a 3"},
      {"relatorio.pdf", "%PDF-1.4\n%...", "não é um arquivo de relatório"},
      {"vazio", "", "não é um arquivo de relatório"},
  };
  // Each refusal must give its reason and name the file by its native path.
  for (const auto& c : cases) {
    write(c.name, c.content);
    try {
      openArchive(file(c.name));
      ADD_FAILURE() << c.name << " was opened";
    } catch (const Error& error) {
      EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason)))
          << c.name << ": " << error.what();
      EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(file(c.name)))) << c.name;
    }
  }
  // A file that does not exist is refused too.
  EXPECT_THROW(openArchive(file("nao-existe")), Error);
}

TEST_F(ArchivedReportTest, AFileOutputIsWrittenWholeOrLeftUntouched) {
  write("nao-e-pasta", "um arquivo comum");
  for (const testing::OutputCase& output : testing::fileOutputs()) {
    // A folder that cannot hold the file: a clear message, nothing written.
    const QString unwritable = file("nao-e-pasta/Report");
    try {
      output.save(fixture.report, unwritable);
      ADD_FAILURE() << output.what;
    } catch (const Error& error) {
      EXPECT_EQ(error.message(),
                QString("Não foi possível gravar o arquivo %1 (%2 não é uma pasta).")
                    .arg(QDir::toNativeSeparators(unwritable),
                         QDir::toNativeSeparators(file("nao-e-pasta"))))
          << output.what;
    }

    // A generation that fails half-way leaves the earlier file as it was, and no stray file.
    write("Report", "versão anterior");
    int rows = 0;
    // The sixth detail row throws once generation is under way, so the output stops part-way.
    fixture.report.band(BandKind::Detail).beforePrint = [&] {
      if (++rows == 6) throw Error("falha no meio");
    };
    EXPECT_THROW(output.save(fixture.report, file("Report")), Error) << output.what;
    // The hook is removed so the next output starts from a report that generates.
    fixture.report.band(BandKind::Detail).beforePrint = nullptr;
    EXPECT_EQ(bytes("Report"), "versão anterior") << output.what;
    // Only the two files the test wrote remain: nothing is left beside Report.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Report", "nao-e-pasta"}))
        << output.what;
  }
}

}  // namespace
}  // namespace vrexa::report
