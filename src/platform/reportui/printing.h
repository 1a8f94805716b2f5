#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/report/device.h"
#include "platform/report/report.h"

class QPainter;
class QPrinter;

namespace vrexa::report {

// What the print dialog decides: the printer set up (printer, pages, copies), or a file.
struct PrintRequest {
  explicit PrintRequest(QPrinter& printer) : printer(printer) {}
  QPrinter& printer;
  PrintTarget target = PrintTarget::Printer;
  QString fileName;  // for the file targets
  PageRange pages;   // for the file targets; the printer carries its own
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
// Returns the file written, or nothing when the pages went to the printer or nowhere.
QString printThroughDialog(Report& report, const PrintDialog& dialog, int pageCount = 0);

// Hands the report its print dialog: printing it on the printer (its Print() with the printer
// device type) asks through this dialog.
void setPrintDialog(Report& report, PrintDialog dialog);

// Through the report's own printer output when it was handed one, else through the platform's
// print dialog (a report opened from an archive has none of its own).
QString printToPrinter(Report& report, int pageCount = 0);

// Generates the report on a printer set up by the caller.
void printToPrinter(Report& report, QPrinter& printer);

// Sends pages to a printer set up by the caller (printer, copies, page range).
class PrinterDevice : public Device {
 public:
  explicit PrinterDevice(QPrinter& printer);
  ~PrinterDevice() override;
  void startJob(const JobInfo& job) override;
  void receivePage(const Page& page) override;
  void endJob() override;
  void cancelJob() override;

 private:
  bool wanted(int pageNumber) const;
  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
  PagePainter pagePainter_;
  bool firstPage_ = true;
};

}  // namespace vrexa::report
