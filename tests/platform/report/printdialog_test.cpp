/*
 * Tests ReportPrintDialog as used by Report printing. It checks what the dialog proposes from a
 * PrintRequest (the printer first, then file types with names in the documents folder), page
 * ranges, refusals with messages, write failures, overwrite questions and the session memory of
 * the last file. The PrintToFile fixture builds a request that allows PDF and archive, a
 * three-page report, and a MessageCapture that records messages and beeps instead of showing them.
 * printThroughDialog installs a callback with setPrintDialog that sets up, accepts and inspects a
 * real dialog; the callback's boolean result tells the report whether to go on.
 */
#include "platform/reportui/printdialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <utility>

#include "platform/report/archive.h"
#include "platform/ui/messages.h"
#include "report_fixture.h"

namespace vrexa::report {
namespace {

// Native separators, because the dialog shows paths in native form.
QString documents(const QString& name) {
  return QDir::toNativeSeparators(
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/" + name);
}

// Sets an environment variable (or unsets it, for an empty value) while alive.
class ScopedEnv {
 public:
  // The old value is read before setting, so the destructor can put it back; a variable that was
  // set to an empty value comes back unset.
  ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
    set(value);
  }
  ~ScopedEnv() { set(old_); }

 private:
  void set(const QByteArray& value) {
    if (value.isEmpty())
      qunsetenv(name_);
    else
      qputenv(name_, value);
  }
  const char* name_;
  QByteArray old_;
};

class PrintToFile : public ::testing::Test {
 protected:
  PrintToFile() {
    // The ($MyDocuments) placeholders make the dialog propose names in the documents folder.
    request.pdf = {true, "($MyDocuments)/Report.pdf"};
    request.archive = {true, "($MyDocuments)/ReportArchive"};
    // The last-file memory is static, so it is cleared here and in the destructor to keep tests
    // from seeing each other's files.
    ReportPrintDialog::forgetLastFile();
    // Eleven rows at five per page give pages of 5, 5 and 1 rows.
    fixture.fill(11);  // three pages
    fixture.report.setOutputToFile(request.pdf);
    fixture.report.setOutputToArchive(request.archive);
  }
  ~PrintToFile() override { ReportPrintDialog::forgetLastFile(); }

  // Prints the report through the real dialog, set up by `choose` and accepted, and hands the
  // dialog to `check` before it goes; the printing ends there (as if cancelled after that).
  void printThroughDialog(const std::function<void(ReportPrintDialog&)>& choose,
                          const std::function<void(ReportPrintDialog&)>& check = {}) {
    // The callback captures `choose` and `check` by reference, which stay alive only during this
    // call.
    setPrintDialog(fixture.report, [&](PrintRequest& asked) {
      ReportPrintDialog dialog(asked);
      choose(dialog);
      // accept runs the dialog's checks; if they fail, the result stays not Accepted, and `check`
      // can see that.
      dialog.accept();
      if (check) check(dialog);
      return dialog.result() == QDialog::Accepted;
    });
    fixture.report.printToPrinter();
  }

  // Type indices follow the list the dialog offers: 0 PDF, 1 archive, 2 XLSX, 3 CSV.
  static void writeTo(ReportPrintDialog& dialog, const QString& file, int type = 0) {
    dialog.toFile()->setChecked(true);
    dialog.fileType()->setCurrentIndex(type);
    dialog.fileName()->setText(QDir::toNativeSeparators(file));
  }

  PrintRequest request;
  QTemporaryDir dir;
  ui::MessageCapture messages;
  testing::SmallReport fixture;
};

TEST_F(PrintToFile, TheDialogProposesThePrinterThenAPdfInTheDocumentsFolder) {
  ReportPrintDialog dialog(request);
  EXPECT_FALSE(dialog.toFile()->isChecked()) << "the printer comes first";
  EXPECT_FALSE(dialog.toFile()->isHidden());
  EXPECT_EQ(dialog.fileType()->currentText(), "Arquivo PDF");
  EXPECT_EQ(dialog.fileName()->text(), documents("Report.pdf"));
  dialog.fileType()->setCurrentIndex(1);
  EXPECT_EQ(dialog.fileType()->currentText(), "Arquivo de relatório");
  // Changing the type swaps the proposed name for that type's default.
  EXPECT_EQ(dialog.fileName()->text(), documents("ReportArchive"));

  dialog.toFile()->setChecked(true);
  dialog.fileName()->clear();
  // Accepting with an empty name shows one message and keeps the dialog open.
  dialog.accept();
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages().first().text, "Informe o nome do arquivo.");
  EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog stays open";

  dialog.fileName()->setText(QDir::toNativeSeparators(dir.filePath("mapa")));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The name was typed in native form, but the request holds it with Qt's separators.
  EXPECT_EQ(request.target, PrintTarget::ArchiveFile);
  EXPECT_EQ(request.fileName, dir.filePath("mapa"));
}

// The spreadsheet types come after PDF and the archive, each proposing the report's file under
// its own type; printing through the dialog as one writes its table.
TEST_F(PrintToFile, TheDialogOffersTheSpreadsheetTypesBesideThePdf) {
  printThroughDialog(
      [&](ReportPrintDialog& dialog) {
        QStringList types;
        for (int i = 0; i < dialog.fileType()->count(); ++i) {
          // Selecting each index in turn records the name proposed for each type.
          dialog.fileType()->setCurrentIndex(i);
          types << dialog.fileType()->currentText() + " -> " + dialog.fileName()->text();
        }
        EXPECT_EQ(types, (QStringList{"Arquivo PDF -> " + documents("Report.pdf"),
                                      "Arquivo de relatório -> " + documents("ReportArchive"),
                                      "Planilha Excel (*.xlsx) -> " + documents("Report.xlsx"),
                                      "Texto separado por ponto e vírgula (*.csv) -> " +
                                          documents("Report.csv")}));
        writeTo(dialog, dir.filePath("mapa.csv"), 3);
      },
      [&](ReportPrintDialog& dialog) { EXPECT_EQ(dialog.result(), QDialog::Accepted); });
  QFile csv(dir.filePath("mapa.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Row 11 has QTD 11000; the CSV uses ';' between fields, writes numbers without grouping and
  // ends lines with CRLF.
  EXPECT_TRUE(csv.readAll().contains("R11;11000\r\n")) << "the last of the 11 rows";
}

TEST_F(PrintToFile, TheRangeProposesEveryPageAndRefusesAPagePastTheLast) {
  request.pageCount = 3;
  ReportPrintDialog dialog(request);
  // The dialog must be shown for isVisible on the note to mean anything.
  dialog.show();
  EXPECT_TRUE(dialog.allPages()->isChecked());
  EXPECT_EQ(dialog.fromPage()->value(), 1);
  EXPECT_EQ(dialog.toPage()->value(), 3);
  EXPECT_EQ(dialog.toPage()->maximum(), 3);
  dialog.toFile()->setChecked(true);
  EXPECT_TRUE(dialog.toPage()->parentWidget()->isEnabled()) << "a range applies to files too";

  dialog.pageRange()->setChecked(true);
  dialog.toPage()->selectAll();
  // Typing 9 over the selected value goes past the maximum of 3: the value stays 3, a note appears
  // and one beep is made.
  QTest::keyClicks(dialog.toPage(), "9");
  EXPECT_EQ(dialog.toPage()->value(), 3);
  EXPECT_TRUE(dialog.pagesNote()->isVisible());
  EXPECT_EQ(dialog.pagesNote()->text(), "O relatório tem só 3 páginas.");
  EXPECT_EQ(messages.beeps(), 1);
  // A digit within range is accepted and hides the note again.
  QTest::keyClicks(dialog.toPage(), "2");
  EXPECT_EQ(dialog.toPage()->value(), 2);
  EXPECT_FALSE(dialog.pagesNote()->isVisible());
}

// The chosen pages only, for both file types: a PDF of two pages, an archive of two pages that
// are its own pages 1 and 2.
TEST_F(PrintToFile, ARangeAppliesToTheFileOutputs) {
  const QString pdf = dir.filePath("paginas.pdf");
  const QString archive = dir.filePath("paginas");
  // Each pair is a target file and its type index: the PDF first, then the archive.
  for (const auto& output : {std::pair{pdf, 0}, std::pair{archive, 1}}) {
    printThroughDialog([&](ReportPrintDialog& dialog) {
      EXPECT_EQ(dialog.toPage()->value(), 3);
      writeTo(dialog, output.first, output.second);
      dialog.pageRange()->setChecked(true);
      // From page 2 to the proposed last page, 3.
      dialog.fromPage()->setValue(2);
    });
  }
  EXPECT_TRUE(testing::runTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages: +2\n")));
  const QString text = testing::runTool("pdftotext", {pdf, "-"});
  EXPECT_TRUE(text.contains("Página 2") && text.contains("Página 3") && !text.contains("Página 1"))
      << text.toStdString();
  const ArchivedReport archived = readArchive(archive);
  ASSERT_EQ(archived.pages.size(), 2);
  // The archive numbers its pages from 1, while their content still reads "Página 2" and "Página
  // 3".
  EXPECT_EQ(archived.pages[0].number, 1);
  EXPECT_TRUE(testing::texts(archived.pages[0]).contains("Página 2"));
  EXPECT_TRUE(testing::texts(archived.pages[1]).contains("Página 3"));
  EXPECT_TRUE(messages.messages().isEmpty());
}

// A file that cannot be written is told with its reason, and the dialog stays with every choice
// as the user left it, so that only the name needs correcting.
TEST_F(PrintToFile, AFailureKeepsTheDialogOpenWithTheChoicesAndSaysWhy) {
  QFile notAFolder(dir.filePath("arquivo"));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  QDir(dir.path()).mkdir("somente-leitura");
  QFile::setPermissions(dir.filePath("somente-leitura"), QFile::ReadOwner | QFile::ExeOwner);
  // Permissions do not bind the root user, so the read-only case is skipped when the folder is
  // still writable.
  const bool readOnlyHolds = !QFileInfo(dir.filePath("somente-leitura")).isWritable();
  const struct {
    const char* file;
    QString reason;
  } cases[] = {
      {"falta/r.pdf",
       "(a pasta " + QDir::toNativeSeparators(dir.filePath("falta")) + " não existe)"},
      {"arquivo/r.pdf",
       "(" + QDir::toNativeSeparators(dir.filePath("arquivo")) + " não é uma pasta)"},
      {"somente-leitura/r.pdf", "("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (QString(c.file).startsWith("somente") && !readOnlyHolds) continue;  // run as root
    messages.clear();
    const QString file = dir.filePath(c.file);
    printThroughDialog(
        [&](ReportPrintDialog& dialog) {
          // A non-default type and range are chosen so the check can see that they survive the
          // failure.
          writeTo(dialog, file, 1);
          dialog.pageRange()->setChecked(true);
          dialog.fromPage()->setValue(2);
        },
        [&](ReportPrintDialog& dialog) {
          EXPECT_NE(dialog.result(), QDialog::Accepted);
          ASSERT_EQ(messages.messages().size(), 1);
          EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
          EXPECT_TRUE(messages.messages()[0].text.startsWith("Não foi possível gravar o arquivo " +
                                                             QDir::toNativeSeparators(file) + " " +
                                                             c.reason))
              << messages.messages()[0].text.toStdString();
          EXPECT_TRUE(dialog.toFile()->isChecked());
          EXPECT_EQ(dialog.fileType()->currentIndex(), 1);
          EXPECT_EQ(dialog.fileName()->text(), QDir::toNativeSeparators(file));
          EXPECT_TRUE(dialog.pageRange()->isChecked());
          EXPECT_EQ(dialog.fromPage()->value(), 2);
          EXPECT_EQ(dialog.toPage()->value(), 3);
          // Corrected, the same choices are written.
          dialog.fileName()->setText(dir.filePath("certo"));
          dialog.accept();
          EXPECT_EQ(dialog.result(), QDialog::Accepted);
          // Two pages in the corrected archive show that the range from the failed attempt was
          // used.
          EXPECT_EQ(readArchive(dir.filePath("certo")).pages.size(), 2);
        });
    // The failed target is never created.
    EXPECT_FALSE(QFileInfo::exists(file));
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("falta"))) << "only the documents folder is made";
}

TEST_F(PrintToFile, TheMissingDocumentsFolderIsMadeForTheProposedFile) {
  // With HOME in the temporary folder and XDG_CONFIG_HOME unset, the documents location falls
  // under the temporary HOME, where no Documents folder exists yet.
  const ScopedEnv home("HOME", QFile::encodeName(dir.path()));
  const ScopedEnv config("XDG_CONFIG_HOME", {});
  ASSERT_FALSE(QFileInfo::exists(dir.filePath("Documents")));
  const QString expected = dir.filePath("Documents/Report.pdf");
  printThroughDialog([&](ReportPrintDialog& dialog) {
    dialog.toFile()->setChecked(true);
    EXPECT_EQ(dialog.fileName()->text(), QDir::toNativeSeparators(expected));
  });
  EXPECT_TRUE(messages.messages().isEmpty());
  EXPECT_TRUE(QFileInfo(expected).isFile());
}

TEST_F(PrintToFile, ReplacingAFileIsAskedFirst) {
  const QString file = dir.filePath("mapa");
  QFile existing(file);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("anterior");
  existing.close();
  for (bool replace : {false, true}) {
    messages.clear();
    // The capture answers the overwrite question with `replace`: no first, then yes.
    messages.answerQuestions(replace);
    printThroughDialog([&](ReportPrintDialog& dialog) { writeTo(dialog, file, 1); },
                       [&](ReportPrintDialog& dialog) {
                         EXPECT_EQ(dialog.result() == QDialog::Accepted, replace);
                       });
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(messages.messages()[0].title, "Confirmação");
    EXPECT_EQ(messages.messages()[0].text,
              "O arquivo " + QDir::toNativeSeparators(file) + " já existe.\nDeseja substituí-lo?");
    // "anterior" is 8 bytes, so a size of 8 means the file was left as it was.
    EXPECT_EQ(QFileInfo(file).size() == 8, !replace);
  }
}

// Within the session the dialog proposes the last file written and its type again, for every
// report; a file that was not written is not remembered.
TEST_F(PrintToFile, TheLastFileWrittenIsProposedAgain) {
  const QString file = QDir::toNativeSeparators(dir.filePath("ultimo"));
  printThroughDialog(
      [&](ReportPrintDialog& dialog) { writeTo(dialog, dir.filePath("nao/gravado.pdf"), 0); });
  printThroughDialog([&](ReportPrintDialog& dialog) { writeTo(dialog, file, 1); });
  // A new dialog proposes the archive type and the file from the last successful write.
  ReportPrintDialog again(request);
  EXPECT_FALSE(again.toFile()->isChecked()) << "the printer still comes first";
  EXPECT_EQ(again.fileType()->currentText(), "Arquivo de relatório");
  EXPECT_EQ(again.fileName()->text(), file);
  again.fileType()->setCurrentIndex(0);
  // The other type falls back to the report's own default name.
  EXPECT_EQ(again.fileName()->text(), documents("Report.pdf"));

  ReportPrintDialog::forgetLastFile();
  EXPECT_EQ(ReportPrintDialog(request).fileName()->text(), documents("Report.pdf"));
}

TEST_F(PrintToFile, AReportThatAllowsNoFileOffersOnlyThePrinter) {
  request.pdf.allowed = false;
  request.archive.allowed = false;
  ReportPrintDialog dialog(request);
  EXPECT_TRUE(dialog.toFile()->isHidden());
  // Without a printer the message does not point at the hidden file box (whether the machine's
  // print service has none or does not answer).
  dialog.printers()->clear();
  dialog.accept();
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_THAT(messages.messages().first().text.toStdString(),
              ::testing::AnyOf("Nenhuma impressora está instalada.",
                               "O serviço de impressão não responde."));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(PrintToFile, APdfSavedThroughThePrintDialogHoldsTheTextsAndEmbedsFontSubsets) {
  testing::BrazilianLocale locale;
  fixture.fill(6);
  // With the printer device, Print goes through the dialog, which here chooses a PDF file instead.
  fixture.report.setDeviceType(DeviceType::Printer);
  const QString file = dir.filePath("Report.pdf");
  setPrintDialog(fixture.report, [&](PrintRequest& asked) {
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
  const QList<test::PdfFont> fonts = test::pdfFonts(file);
  ASSERT_FALSE(fonts.isEmpty());
  for (const test::PdfFont& font : fonts) EXPECT_TRUE(font.embedded) << font.name.toStdString();
  // Only the glyphs drawn are embedded: the whole file is a fraction of the font it embeds.
  const QString font = testing::runTool("fc-match", {"-f", "%{file}", "Liberation Sans"});
  ASSERT_TRUE(QFileInfo(font).size() > 0) << font.toStdString();
  EXPECT_LT(QFileInfo(file).size(), QFileInfo(font).size() / 2);
  EXPECT_TRUE(messages.messages().isEmpty());
}

}  // namespace
}  // namespace vrexa::report
