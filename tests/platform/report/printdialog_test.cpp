#include "platform/report/printdialog.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ui/messages.h"
#include "report_fixture.h"

namespace vrexa::report {
namespace {

QString documents(const QString& name) {
  return QDir::toNativeSeparators(
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/" + name);
}

class PrintToFile : public ::testing::Test {
 protected:
  PrintToFile() : request(printer) {
    request.pdf = {true, "($MyDocuments)/Report.pdf"};
    request.archive = {true, "($MyDocuments)/ReportArchive"};
  }
  ~PrintToFile() override { Report::setDefaultPrintDialog(nullptr); }

  QPrinter printer;
  PrintRequest request;
  QTemporaryDir dir;
  ui::MessageCapture messages;
};

TEST_F(PrintToFile, TheDialogProposesThePrinterThenAPdfInTheDocumentsFolder) {
  ReportPrintDialog dialog(request);
  EXPECT_FALSE(dialog.toFile()->isChecked()) << "the printer comes first";
  EXPECT_FALSE(dialog.toFile()->isHidden());
  EXPECT_EQ(dialog.fileType()->currentText(), "Arquivo PDF");
  EXPECT_EQ(dialog.fileName()->text(), documents("Report.pdf"));
  dialog.fileType()->setCurrentIndex(1);
  EXPECT_EQ(dialog.fileType()->currentText(), "Arquivo de relatório");
  EXPECT_EQ(dialog.fileName()->text(), documents("ReportArchive"));

  dialog.toFile()->setChecked(true);
  dialog.fileName()->clear();
  dialog.accept();
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages().first().text, "Informe o nome do arquivo.");
  EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";

  dialog.fileName()->setText(QDir::toNativeSeparators(dir.filePath("mapa")));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(request.target, PrintTarget::ArchiveFile);
  EXPECT_EQ(request.fileName, dir.filePath("mapa"));
}

TEST_F(PrintToFile, AReportThatAllowsNoFileOffersOnlyThePrinter) {
  request.pdf.allowed = false;
  request.archive.allowed = false;
  ReportPrintDialog dialog(request);
  EXPECT_TRUE(dialog.toFile()->isHidden());
  // Without a printer the message does not point at the hidden file box.
  dialog.printers()->clear();
  dialog.accept();
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages().first().text, "Nenhuma impressora está instalada.");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintToFile, APdfSavedThroughThePrintDialogHoldsTheTextsAndEmbedsFontSubsets) {
  testing::BrazilianLocale locale;
  testing::SmallReport fixture;
  fixture.fill(6);
  fixture.report.outputToFile = request.pdf;
  fixture.report.deviceType = DeviceType::Printer;
  const QString file = dir.filePath("Report.pdf");
  Report::setDefaultPrintDialog([&](PrintRequest& asked) {
    ReportPrintDialog dialog(asked);
    dialog.toFile()->setChecked(true);
    EXPECT_EQ(dialog.fileName()->text(), documents("Report.pdf"));
    dialog.fileName()->setText(file);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
  });
  fixture.report.Print();

  const QString text = testing::runTool("pdftotext", {"-layout", file, "-"});
  for (const char* expected : {"Relatório de teste", "R6", "6.000", "Página 2"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  EXPECT_TRUE(testing::runTool("pdfinfo", {file}).contains(QRegularExpression("Encrypted: +no")));
  // pdffonts: two heading lines, then one line per font with "emb" as the fifth-last column.
  const QStringList fonts =
      testing::runTool("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(fonts.isEmpty());
  for (const QString& line : fonts) {
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(columns.at(columns.size() - 5), "yes") << line.toStdString();
  }
  // Only the glyphs drawn are embedded: the whole file is a fraction of the font it embeds.
  const QString font = testing::runTool("fc-match", {"-f", "%{file}", "Liberation Sans"});
  ASSERT_TRUE(QFileInfo(font).size() > 0) << font.toStdString();
  EXPECT_LT(QFileInfo(file).size(), QFileInfo(font).size() / 2);
  EXPECT_TRUE(messages.messages().isEmpty());
}

}  // namespace
}  // namespace vrexa::report
