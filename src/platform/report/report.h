#pragma once

#include <QMarginsF>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

#include "platform/core/error.h"
#include "platform/report/band.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"

class QPrinter;

namespace vrexa::report {

struct PageSettings {
  QString paperName = "A4";
  QSizeF paperMm{210, 297};  // portrait measures
  bool landscape = false;
  QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};

  QSizeF orientedPaperMm() const { return landscape ? paperMm.transposed() : paperMm; }
  QRectF printableMm() const;
};

enum class NoDataBehavior { BlankPage, NoPage };
enum class DeviceType { Screen, Printer };

// Whether the print dialog may send the report to a file instead of the printer, and the file
// it proposes. A name may start with "($MyDocuments)", the user's documents folder.
struct FileOutput {
  bool allowed = false;
  QString fileName;
  // The proposed file with the folder named in full.
  QString expandedFileName() const;
  // The same output under another type: the file name with the suffix given.
  FileOutput withSuffix(const QString& suffix) const;
};

enum class PrintTarget { Printer, PdfFile, ArchiveFile, XlsxFile, CsvFile };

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
// A dialog that only fills the request in leaves the printing to the report.
using PrintDialog = std::function<bool(PrintRequest& request)>;

// A banded report: page header and footer on every page, one detail band per pipeline row,
// the summary once after the last row. Generating lays the pages out once and hands each page
// to every device attached (the viewer's screen device among them).
class Report : public QObject {
  Q_OBJECT
 public:
  explicit Report(QObject* parent = nullptr);
  ~Report() override;

  QString documentName = "Report";
  // What exported spreadsheets name the report by.
  DocumentInfo documentInfo;
  PageSettings page;
  NoDataBehavior noData = NoDataBehavior::BlankPage;
  // What the preview says when the pages were generated without any row, so that a blank
  // page is not taken for a fault; empty: nothing is said.
  QString noDataNotice;
  DeviceType deviceType = DeviceType::Screen;
  // Printing asks the user first through the print dialog.
  bool showPrintDialog = true;
  // The print dialog's file outputs: a PDF (no encryption, font subsets embedded, pictures
  // compressed) or the report's table as a spreadsheet, and an archive of the pages as drawn.
  FileOutput outputToFile;
  FileOutput outputToArchive;
  // The preview shows small pictures of the pages beside the page on show.
  bool showThumbnails = false;
  // Runs once each time the report starts to be generated.
  std::function<void()> beforePrint;

  DataPipeline& pipeline() { return pipeline_; }
  Band& band(BandKind kind) { return bands_[int(kind)]; }
  const Band& band(BandKind kind) const { return bands_[int(kind)]; }

  // Elements by name, over all bands; element() throws vrexa::Error when there is none.
  Element* findElement(const QString& name) const;
  Element& element(const QString& name) const;
  template <class T>
  T& element(const QString& name) const;

  void attachDevice(Device* device);
  void detachDevice(Device* device);

  // Generates the pages into the attached devices.
  void PrintToDevices();
  // Output by device type: the attached devices for "Screen", the printer for "Printer".
  void Print();
  // Asks through the print dialog when the report says so, then prints; a cancelled dialog
  // prints nothing. The dialog proposes every page: `pageCount` when the caller shows the pages
  // already generated (the preview), else as many as a layout gives. Returns the file written,
  // or nothing when the pages went to the printer or nowhere.
  QString printToPrinter(int pageCount = 0);
  void printToPrinter(QPrinter& printer);
  void printToPdf(const QString& fileName, PageRange pages = {});
  void printToArchive(const QString& fileName, PageRange pages = {});
  // The report's values as a table (a spreadsheet or a text file of it).
  void printToTable(const QString& fileName, TableFormat format, PageRange pages = {});
  // Generates into the given devices only.
  void generate(const QVector<Device*>& devices);

  // The no-data notice when the last generation found no row; otherwise empty.
  QString notice() const { return generatedWithoutRows_ ? noDataNotice : QString(); }

  // From now on generating hands these pages to the devices as they were drawn, instead of
  // laying the bands out (a report opened from an archive).
  void setArchivedPages(QVector<Page> pages);

  // The dialog used by this report; when unset, the process-wide one.
  void setPrintDialog(PrintDialog dialog) { printDialog_ = std::move(dialog); }
  // The process-wide print dialog (the platform's by default); tests put a stand-in here.
  static void setDefaultPrintDialog(PrintDialog dialog);

 signals:
  void generationStarted();
  void generationFinished();

 private:
  std::array<Band, 4> bands_{Band(BandKind::PageHeader), Band(BandKind::Detail),
                             Band(BandKind::PageFooter), Band(BandKind::Summary)};
  DataPipeline pipeline_;
  void layOutPages(const QVector<Device*>& devices);
  void print(const PrintRequest& request);
  void replayPages(const QVector<Page>& pages, const QVector<Device*>& devices);

  QVector<Device*> devices_;
  PrintDialog printDialog_;
  QVector<Page> archivedPages_;
  bool archived_ = false;
  const QVector<Page>* laidOut_ = nullptr;  // while printing pages laid out for the dialog
  bool generatedWithoutRows_ = false;
};

template <class T>
T& Report::element(const QString& name) const {
  auto* typed = dynamic_cast<T*>(&element(name));
  if (!typed) throw Error(QString("O elemento %1 do relatório é de outro tipo.").arg(name));
  return *typed;
}

}  // namespace vrexa::report
