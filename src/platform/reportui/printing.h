#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/report/device.h"
#include "platform/report/report.h"

class QWidget;

namespace vrexa::report {

// What the print dialog decides: a printer with its copies, or a file; the pages for both.
struct PrintRequest {
  PrintTarget target = PrintTarget::Printer;
  QString printerName;  // for the printer
  int copies = 1;       // for the printer
  QString fileName;     // for the file targets
  PageRange pages;
  // What the report allows, with the files it proposes, and how many pages it has.
  FileOutput pdf;
  FileOutput archive;
  FileOutput xlsx;
  FileOutput csv;
  int pageCount = 0;
  // The file output of a file target.
  const FileOutput& output(PrintTarget fileTarget) const;
  // Prints as chosen; throws vrexa::Error with the reason when it cannot. The dialog runs it
  // before it closes, so that a failure leaves the choices on screen to be corrected.
  std::function<void()> print;
};

// Asks the user how to print and prints through the request; false cancels the printing.
// A dialog that only fills the request in leaves the printing to the caller.
using PrintDialog = std::function<bool(PrintRequest& request)>;

// The platform's print dialog (ReportPrintDialog) over the window that asked for it: modal to
// it, centred on it, and in its language.
bool platformPrintDialog(PrintRequest& request);

// Asks through the dialog when the report says so, then prints; a cancelled dialog prints
// nothing. The dialog proposes every page: `pageCount` when the caller shows the pages already
// generated (the preview), else as many as a layout gives, and that layout is the one printed.
// Returns the file written, or nothing when the pages went to the printer or nowhere (a save
// the user cancelled included).
QString printThroughDialog(Report& report, const PrintDialog& dialog, int pageCount = 0);

// Hands the report its print dialog: printing it on the printer (its Print() with the printer
// device type) asks through this dialog.
void setPrintDialog(Report& report, PrintDialog dialog);

// Through the report's own printer output when it was handed one, else through the platform's
// print dialog (a report opened from an archive has none of its own).
QString printToPrinter(Report& report, int pageCount = 0);

// Prints the pages chosen on a printer of the print service (its default one when none is
// named), and says so when the job waits on
// a paused printer or the user stopped it (how many pages went); throws vrexa::Error saying
// that nothing was printed, and why, when the service did not take the job.
void printOnPrinter(Report& report, const QString& name, int copies, PageRange pages = {});

// Shows "Imprimindo página N de M" with "Cancelar" over `parent` while a job of more than one
// page is generated; after "Cancelar" the next page throws PrintCancelled. `total` 0: unknown.
class PrintProgress : public Device {
 public:
  PrintProgress(int total, QWidget* parent);
  ~PrintProgress() override;
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  bool drawsPages() const override { return false; }
  int total() const { return total_; }
  // The pages generated before the user stopped.
  int pagesDone() const { return done_; }

 private:
  struct Window;
  int total_;
  QWidget* parent_;
  std::unique_ptr<Window> window_;
  int done_ = 0;
};

}  // namespace vrexa::report
