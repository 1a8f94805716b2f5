/*
 * Tests printing a report through the real print dialog to queues of a test print server, and
 * cancelling a print or a save from the progress dialog. The fixture checks that the server
 * started, fills the small report and captures each message shown to the user. printThroughDialog
 * installs a dialog callback on the report, so printToPrinter drives the real dialog with the
 * test's choices. landed then writes the document the server kept for a job to a file, and
 * pageCount reads its page count back with pdfinfo. CancelAt watches the top-level windows with a
 * timer while printing runs and presses the progress dialog's cancel button.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/print/printsystem.h"
#include "platform/report/report.h"
#include "platform/reportui/printdialog.h"
#include "platform/reportui/printing.h"
#include "platform/ui/messages.h"
#include "report/report_fixture.h"
#include "support/printserver.h"

namespace vrexa::report {
namespace {

using test::PrintServer;

class PrintSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty error means the server started. Comparing as std::string prints any message in the
    // failure.
    ASSERT_EQ(server.error().toStdString(), "");
    fixture.fill(11);  // three pages
  }
  // One queue accepts jobs, one is paused and one refuses. fila is made the default, which the
  // dialog must preselect.
  void addQueues() {
    ASSERT_TRUE(server.addQueue("fila")) << server.error().toStdString();
    ASSERT_TRUE(server.addQueue("pausada", PrintServer::Queue::Paused))
        << server.error().toStdString();
    ASSERT_TRUE(server.addQueue("recusa", PrintServer::Queue::Refusing))
        << server.error().toStdString();
    ASSERT_TRUE(server.setDefault("fila")) << server.error().toStdString();
  }

  // Prints through the real dialog, set up by `choose` and accepted; `check` looks at the
  // dialog before it goes. Returns the file the preview would be told was written.
  QString printThroughDialog(const std::function<void(ReportPrintDialog&)>& choose,
                             const std::function<void(ReportPrintDialog&)>& check = {}) {
    // accept is called after choose, and check runs after accept, so it sees whether the dialog
    // stayed open on an error. The callback returns whether the dialog ended accepted.
    setPrintDialog(fixture.report, [&](PrintRequest& asked) {
      ReportPrintDialog dialog(asked);
      choose(dialog);
      dialog.accept();
      if (check) check(dialog);
      return dialog.result() == QDialog::Accepted;
    });
    // The result is the file the preview would be told was written; it is empty for a cancelled
    // save.
    return fixture.report.printToPrinter();
  }

  // The document of the job kept by the backend, written out for poppler's tools.
  QString landed(int id) {
    // Files are named by job number, so the cases within one test do not overwrite each other.
    const QString file = dir.filePath(QString("job-%1.pdf").arg(id));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(server.jobDocument(id));
    return file;
  }
  // Returns -1 when pdfinfo's output has no Pages line, which never equals a real count.
  static int pageCount(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression("Pages: +(\\d+)\n").match(testing::runTool("pdfinfo", {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
  }

  PrintServer server;
  testing::SmallReport fixture;
  ui::MessageCapture messages;
  QTemporaryDir dir;
};

TEST_F(PrintSystem, TheDialogListsTheQueuesWithTheDefaultFirst) {
  addQueues();
  PrintRequest request;
  ReportPrintDialog dialog(request);
  QStringList names;
  // The names are sorted before comparing, so only the set is checked. The current text then shows
  // which queue comes selected.
  for (int i = 0; i < dialog.printers()->count(); ++i) names << dialog.printers()->itemText(i);
  names.sort();
  EXPECT_EQ(names, QStringList({"fila", "pausada", "recusa"}));
  EXPECT_EQ(dialog.printers()->currentText(), "fila");
}

TEST_F(PrintSystem, TheJobLandsWithThePagesAndCopiesChosen) {
  addQueues();
  // Each case gives the pages asked for (an empty range means all pages), the copies, the page
  // texts that must appear and one that must not.
  const struct {
    PageRange pages;
    int copies;
    QStringList printed;
    QString notPrinted;
  } cases[] = {
      {{}, 1, {"Página 1", "Página 2", "Página 3"}, {}},
      {{2, 3}, 2, {"Página 2", "Página 3"}, "Página 1"},
  };
  // The test takes the server's job ids to start at 1 and rise by one for each job printed.
  int job = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copies);
    messages.clear();
    printThroughDialog([&](ReportPrintDialog& dialog) {
      dialog.printers()->setCurrentText("fila");
      dialog.copies()->setValue(c.copies);
      // For all pages the range box is left unchecked, so the dialog's default is what gets
      // tested.
      if (c.pages.all()) return;
      dialog.pageRange()->setChecked(true);
      dialog.fromPage()->setValue(c.pages.from);
      dialog.toPage()->setValue(c.pages.to);
    });
    // A print that reached the queue shows no message at all.
    EXPECT_TRUE(messages.messages().isEmpty());
    const QString pdf = landed(++job);
    EXPECT_EQ(pageCount(pdf), c.printed.size());
    // Copies are checked on the job and not in the PDF, which holds each page once: with 2 copies
    // of pages 2 and 3, pageCount is still 2.
    EXPECT_EQ(server.jobCopies(job), c.copies);
    const QString text = testing::runTool("pdftotext", {pdf, "-"});
    for (const QString& page : c.printed) EXPECT_TRUE(text.contains(page)) << page.toStdString();
    if (!c.notPrinted.isEmpty()) EXPECT_FALSE(text.contains(c.notPrinted));
  }
}

// Taken for printed by the toolkit, these reach nowhere: the user is told, with the printer
// and the reason, and the dialog stays with his choices.
TEST_F(PrintSystem, AJobTheServiceDidNotTakeSaysNothingWasPrinted) {
  addQueues();
  // removida exists only to be removed after the dialog has listed it.
  ASSERT_TRUE(server.addQueue("removida"));
  // Each case breaks the path at a different point: a queue that refuses, a queue removed after
  // listing, and a server stopped after listing. Each case must give its own reason.
  const struct {
    const char* printer;
    std::function<void()> afterListing;
    QString reason;
  } cases[] = {
      {"recusa", [] {}, "a impressora não está aceitando trabalhos."},
      {"removida",
       [&] { ASSERT_TRUE(server.removeQueue("removida")) << server.error().toStdString(); },
       "a impressora não existe no serviço de impressão."},
      {"fila", [&] { server.stop(); }, "o serviço de impressão não responde."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printer);
    messages.clear();
    printThroughDialog(
        [&](ReportPrintDialog& dialog) {
          dialog.printers()->setCurrentText(c.printer);
          dialog.copies()->setValue(2);
          // afterListing runs once the dialog has filled its list, so the printer is still offered
          // after it is gone or the service has stopped.
          c.afterListing();
        },
        [&](ReportPrintDialog& dialog) {
          // The dialog must not end accepted, and it must keep the printer and copies the user
          // chose.
          EXPECT_NE(dialog.result(), QDialog::Accepted);
          ASSERT_EQ(messages.messages().size(), 1);
          EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
          EXPECT_EQ(messages.messages()[0].text.toStdString(),
                    QString("Nada foi impresso na impressora %1: %2")
                        .arg(c.printer, c.reason)
                        .toStdString());
          EXPECT_EQ(dialog.printers()->currentText(), c.printer);
          EXPECT_EQ(dialog.copies()->value(), 2);
        });
  }
  // None of the three cases leaves a job kept by the server.
  EXPECT_EQ(server.jobsKept(), 0);
}

// A paused queue takes the job. The dialog is accepted and the user gets a warning rather than an
// error.
TEST_F(PrintSystem, AJobOnAPausedPrinterIsSaidToWaitInTheQueue) {
  addQueues();
  printThroughDialog(
      [](ReportPrintDialog& dialog) { dialog.printers()->setCurrentText("pausada"); },
      [](ReportPrintDialog& dialog) { EXPECT_EQ(dialog.result(), QDialog::Accepted); });
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
  EXPECT_EQ(messages.messages()[0].text.toStdString(),
            "A impressora pausada está pausada: o relatório ficou na fila.");
  EXPECT_EQ(server.jobsKept(), 0);
}

// A service that does not answer is not a system without printers: each is said as it is.
TEST_F(PrintSystem, TheDialogTellsAServiceThatDoesNotAnswerFromOneWithoutPrinters) {
  const struct {
    bool running;
    QString placeholder;
    QString said;
  } cases[] = {
      {true, "Nenhuma impressora instalada", "Nenhuma impressora está instalada."},
      {false, "O serviço de impressão não responde", "O serviço de impressão não responde."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.running);
    messages.clear();
    // Stopping cannot be undone within the test, so the running case must come first.
    if (!c.running) server.stop();
    PrintRequest request;
    ReportPrintDialog dialog(request);
    EXPECT_EQ(dialog.printers()->count(), 0);
    EXPECT_EQ(dialog.printers()->placeholderText(), c.placeholder);
    // Accepting with no printer listed still gives exactly one message, whose start names the
    // cause.
    dialog.accept();
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages()[0].text.startsWith(c.said))
        << messages.messages()[0].text.toStdString();
  }
}

// Clicks "Cancelar" on the progress once it reached `page`, and keeps what it showed then.
class CancelAt {
 public:
  // A zero-interval timer fires whenever the event loop is idle, so look runs while the progress
  // dialog is processing events during printing.
  explicit CancelAt(int page) : page_(page) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
    poll_.start(0);
  }
  QString shown;

 private:
  void look() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(window);
      // Skips every window except a visible progress dialog whose value has reached page_, taking
      // the value as the page being printed.
      if (!progress || !progress->isVisible() || progress->value() < page_) continue;
      shown = progress->labelText();
      for (QPushButton* button : progress->findChildren<QPushButton*>())
        if (button->text() == "Cancelar") button->click();
      // Stopping the timer makes the click happen once, and shown keeps the label of that moment.
      poll_.stop();
    }
  }
  int page_;
  QTimer poll_;
};

TEST_F(PrintSystem, CancellingAPrintStopsAtTheNextPageAndSaysHowManyWent) {
  addQueues();
  fixture.fill(350);  // 70 pages
  CancelAt cancel(3);
  printThroughDialog([](ReportPrintDialog& dialog) { dialog.printers()->setCurrentText("fila"); });
  // The label seen at the click must name a page out of the 70.
  EXPECT_TRUE(QRegularExpression("^Imprimindo página \\d+ de 70$").match(cancel.shown).hasMatch())
      << cancel.shown.toStdString();
  ASSERT_EQ(messages.messages().size(), 1);
  const QRegularExpressionMatch said =
      QRegularExpression("^Impressão cancelada: (\\d+) páginas foram para a impressora fila\\.$")
          .match(messages.messages()[0].text);
  ASSERT_TRUE(said.hasMatch()) << messages.messages()[0].text.toStdString();
  // The count reported must be at least the page seen at the click and less than the whole report.
  // The job's document must hold exactly that many pages.
  const int went = said.captured(1).toInt();
  EXPECT_GE(went, 3);
  EXPECT_LT(went, 70);
  EXPECT_EQ(pageCount(landed(1)), went);
}

TEST_F(PrintSystem, CancellingASaveLeavesNoFile) {
  fixture.fill(350);
  // The first member allows output to a file. The path lies in the test's temporary folder.
  FileOutput pdf{true, dir.filePath("relatorio.pdf")};
  fixture.report.setOutputToFile(pdf);
  CancelAt cancel(3);
  const QString written = printThroughDialog([&](ReportPrintDialog& dialog) {
    dialog.toFile()->setChecked(true);
    dialog.fileName()->setText(pdf.fileName);
  });
  EXPECT_EQ(written, QString()) << "the preview would say the report was saved";
  ASSERT_EQ(messages.messages().size(), 1);
  EXPECT_TRUE(messages.messages()[0].text.startsWith("Gravação cancelada na página "))
      << messages.messages()[0].text.toStdString();
  // After cancelling, no file is left at the chosen path.
  EXPECT_FALSE(QFileInfo::exists(pdf.fileName));
}

}  // namespace
}  // namespace vrexa::report
