#include "platform/reportui/printing.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include "platform/core/error.h"
#include "platform/reportui/printdialog.h"

namespace vrexa::report {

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

bool platformPrintDialog(PrintRequest& request) {
  ReportPrintDialog dialog(request, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

QString printThroughDialog(Report& report, const PrintDialog& dialog, int pageCount) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(report.documentName());
  PrintRequest request(printer);
  request.pdf = report.outputToFile();
  request.archive = report.outputToArchive();
  request.xlsx = report.outputToFile().withSuffix(QStringLiteral(".xlsx"));
  request.csv = report.outputToFile().withSuffix(QStringLiteral(".csv"));
  PageCollector laidOut;
  bool printed = false;
  request.print = [&] {
    const Report::KeptPages kept(report, laidOut.pages);
    if (request.target == PrintTarget::Printer)
      printToPrinter(report, request.printer);
    else
      report.printToFile(request.target, request.fileName, request.pages);
    printed = true;
  };
  if (report.showPrintDialog()) {
    if (pageCount <= 0) report.generate({&laidOut});
    request.pageCount = pageCount > 0 ? pageCount : int(laidOut.pages.size());
    if (!dialog(request)) return {};
  }
  if (!printed) request.print();
  return request.target == PrintTarget::Printer ? QString() : request.fileName;
}

void setPrintDialog(Report& report, PrintDialog dialog) {
  report.setPrinterOutput([dialog = std::move(dialog)](Report& printing, int pageCount) {
    return printThroughDialog(printing, dialog, pageCount);
  });
}

QString printToPrinter(Report& report, int pageCount) {
  if (report.hasPrinterOutput()) return report.printToPrinter(pageCount);
  return printThroughDialog(report, platformPrintDialog, pageCount);
}

void printToPrinter(Report& report, QPrinter& printer) {
  PrinterDevice device(printer);
  report.generate({&device});
}

PrinterDevice::PrinterDevice(QPrinter& printer) : printer_(printer) {}
PrinterDevice::~PrinterDevice() = default;

void PrinterDevice::startJob(const JobInfo& job) {
  printer_.setDocName(job.documentName);
  printer_.setFullPage(true);
  printer_.setPageLayout(paperLayout(job));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&printer_)) throw Error("Não foi possível iniciar a impressão.");
  firstPage_ = true;
}

bool PrinterDevice::wanted(int pageNumber) const {
  const int from = printer_.fromPage();
  const int to = printer_.toPage();
  if (from == 0 && to == 0) return true;
  return pageNumber >= from && (to == 0 || pageNumber <= to);
}

void PrinterDevice::receivePage(const Page& page) {
  if (!wanted(page.number)) return;
  if (!firstPage_) printer_.newPage();
  firstPage_ = false;
  pagePainter_.draw(*painter_, page, printer_.resolution() / 25.4);
}

void PrinterDevice::endJob() {
  if (painter_) painter_->end();
  painter_.reset();
}

void PrinterDevice::cancelJob() {
  printer_.abort();
  endJob();
}

}  // namespace vrexa::report
