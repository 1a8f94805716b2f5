/*
 * Connects a report to its print dialog and output devices. printThroughDialog builds a
 * PrintRequest from the report's file outputs, counts pages when the dialog needs them, shows the
 * dialog, and runs the request's print callback. That callback sends the pages either to a system
 * printer through a page-range filter or to a file. A PrintProgress is attached to the report for
 * the length of a print; it shows a modal progress window and throws PrintCancelled at the next
 * page once Cancel is pressed, and the printer and file paths each catch it and tell how far
 * printing got.
 */
#include "platform/reportui/printing.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <algorithm>

#include "platform/core/error.h"
#include "platform/print/printsystem.h"
#include "platform/reportui/printdialog.h"
#include "platform/ui/messages.h"

namespace vrexa::report {
namespace {

// Counts the pages of one layout for the print dialog to propose; it needs no drawing.
class PageCounter : public Device {
 public:
  int pages = 0;
  // The count restarts with each job, so a reused counter counts only the last layout.
  void startJob(const JobInfo&) override { pages = 0; }
  void receivePage(const Page&) override { ++pages; }
  void endJob() override {}
  bool drawsPages() const override { return false; }
};

// An unknown total (0 or less) gives only the page number: pagesOf(3, 10) is "3 de 10" and
// pagesOf(3, 0) is "3".
QString pagesOf(int done, int total) {
  return total > 0 ? QStringLiteral("%1 de %2").arg(done).arg(total) : QString::number(done);
}

// The file output chosen, stopped by the user or not: the file is written whole or not at all.
// Says whether it was written.
bool printToFile(Report& report, const PrintRequest& request, const PrintProgress& progress) {
  // Only a cancel is caught here; other errors leave the function for the caller. pagesDone()+1 is
  // the page in hand, because receivePage throws before counting it.
  try {
    report.printToFile(request.target, request.fileName, request.pages);
    return true;
  } catch (const PrintCancelled&) {
    ui::showInformation(
        QStringLiteral("Gravação cancelada na página %1: o arquivo %2 não foi gravado.")
            .arg(pagesOf(progress.pagesDone() + 1, progress.total()),
                 QDir::toNativeSeparators(request.fileName)));
    return false;
  }
}

}  // namespace

// Any target not listed, Printer included, maps to the PDF output.
const FileOutput& PrintRequest::output(PrintTarget fileTarget) const {
  switch (fileTarget) {
    case PrintTarget::ArchiveFile:
      return archive;
    case PrintTarget::XlsxFile:
      return xlsx;
    case PrintTarget::CsvFile:
      return csv;
    default:
      return pdf;
  }
}

// Accepted only when ReportPrintDialog::accept has already printed through the request.
bool platformPrintDialog(PrintRequest& request) {
  ReportPrintDialog dialog(request, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

QString printThroughDialog(Report& report, const PrintDialog& dialog, int pageCount) {
  PrintRequest request;
  request.pdf = report.outputToFile();
  request.archive = report.outputToArchive();
  // The spreadsheet and CSV proposals are the PDF file output with another suffix.
  request.xlsx = report.outputToFile().withSuffix(QStringLiteral(".xlsx"));
  request.csv = report.outputToFile().withSuffix(QStringLiteral(".csv"));
  request.pageCount = pageCount;
  bool printed = false;
  bool written = false;  // a file output that was not cancelled
  // Laid out when printing is pressed, so that the pages carry that time.
  request.print = [&] {
    // The lambda captures request by reference, so a count made below by the PageCounter sizes the
    // progress.
    PrintProgress progress(request.pageCount, QApplication::activeWindow());
    const Report::Watch watch(report, progress);
    if (request.target == PrintTarget::Printer)
      printOnPrinter(report, request.printerName, request.copies, request.pages);
    else
      written = printToFile(report, request, progress);
    // Set only when printing returned; a throw leaves it false.
    printed = true;
  };
  if (report.showPrintDialog()) {
    // Pages are counted only when the dialog will show and the caller gave no count. Counting runs
    // a full layout without drawing.
    if (pageCount <= 0) {
      PageCounter counter;
      report.generate({&counter});
      request.pageCount = counter.pages;
    }
    // A closed dialog prints nothing.
    if (!dialog(request)) return {};
  }
  // Prints here when no dialog was shown, or when an accepted dialog did not call print itself;
  // after ReportPrintDialog has printed, nothing prints twice.
  if (!printed) request.print();
  return written ? request.fileName : QString();
}

void setPrintDialog(Report& report, PrintDialog dialog) {
  // The dialog is moved into the callback, which the report calls with itself and its page count.
  report.setPrinterOutput([dialog = std::move(dialog)](Report& printing, int pageCount) {
    return printThroughDialog(printing, dialog, pageCount);
  });
}

QString printToPrinter(Report& report, int pageCount) {
  // A report with its own printer output prints through it; otherwise the platform dialog is used.
  if (report.hasPrinterOutput()) return report.printToPrinter(pageCount);
  return printThroughDialog(report, platformPrintDialog, pageCount);
}

void printOnPrinter(Report& report, const QString& name, int copies, PageRange pages) {
  const QString printer = printerOrDefault(name);
  SystemPrinterDevice device(printer, copies);
  // The device receives only the pages inside the chosen range.
  PageRangeFilter chosen(device, pages);
  try {
    report.generate({&chosen});
  } catch (const PrintCancelled&) {
    const int sent = device.pagesSent();
    // 0 gives "nenhuma página foi", 1 the singular, and 5 gives "5 páginas foram".
    const QString pagesWent = sent == 0   ? QStringLiteral("nenhuma página foi")
                              : sent == 1 ? QStringLiteral("1 página foi")
                                          : QStringLiteral("%1 páginas foram").arg(sent);
    ui::showInformation(
        QStringLiteral("Impressão cancelada: %1 para a impressora %2.").arg(pagesWent, printer));
    return;
  }
  // Checked only after a job that was not cancelled.
  if (device.paused()) ui::showWarning(pausedPrinterText(printer));
}

struct PrintProgress::Window {
  QProgressDialog dialog;
  explicit Window(QWidget* parent) : dialog(parent) {}
};

PrintProgress::PrintProgress(int total, QWidget* parent) : total_(total), parent_(parent) {}
PrintProgress::~PrintProgress() = default;

// Resets the count and any earlier window, so one PrintProgress can watch several jobs in turn.
void PrintProgress::startJob(const JobInfo&) {
  done_ = 0;
  window_.reset();
  if (total_ == 1) return;  // one page goes before anyone could cancel it
  window_ = std::make_unique<Window>(parent_);
  QProgressDialog& dialog = window_->dialog;
  dialog.setObjectName(QStringLiteral("PrintProgress"));
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  dialog.setWindowModality(Qt::ApplicationModal);
  // Neither closes nor resets on reaching the maximum, so the window stays and wasCanceled is not
  // cleared before the last page.
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  // Shown at once instead of after Qt's usual delay.
  dialog.setMinimumDuration(0);
  // An unknown total gives the range 0 to 0, which Qt shows as a busy indicator.
  dialog.setRange(0, std::max(total_, 0));
  dialog.setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 40);
  dialog.show();
}

// Without a window only the pages are counted. Otherwise events are processed first so a click on
// Cancel is seen, and a cancel throws before this page is counted. The second processEvents
// repaints the new label and value.
void PrintProgress::receivePage(const Page&) {
  if (!window_) {
    ++done_;
    return;
  }
  QProgressDialog& dialog = window_->dialog;
  QCoreApplication::processEvents();
  if (dialog.wasCanceled()) throw PrintCancelled();
  ++done_;
  dialog.setLabelText(QStringLiteral("Imprimindo página %1").arg(pagesOf(done_, total_)));
  // Capped at the total in case more pages arrive than were counted.
  if (total_ > 0) dialog.setValue(std::min(done_, total_));
  QCoreApplication::processEvents();
}

// Destroying the window closes it; done_ keeps its value for pagesDone() after the job.
void PrintProgress::endJob() {
  window_.reset();
}

}  // namespace vrexa::report
