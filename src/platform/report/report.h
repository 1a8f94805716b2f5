#pragma once

#include <QMarginsF>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <utility>

#include "platform/core/error.h"
#include "platform/report/band.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"

namespace vrexa::report {

struct PageSettings {
  QString paperName = "A4";
  QSizeF paperMm{210, 297};  // portrait measures
  bool landscape = false;
  QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};

  QSizeF orientedPaperMm() const { return landscape ? paperMm.transposed() : paperMm; }
  QRectF printableMm() const;
};

// Without rows: one blank page, no page at all, or the page header, summary and footer bands as
// with rows (a summary that says there was nothing).
enum class NoDataBehavior { BlankPage, NoPage, Bands };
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

// Where printing sends a report: the printer, or one of the files the report allows.
enum class PrintTarget { Printer, PdfFile, ArchiveFile, XlsxFile, CsvFile };

class Report;

// The way from a report to the printer: asks the user (a print dialog), then prints or writes
// the file chosen instead, returning its name (nothing when the pages went to the printer or
// nowhere). It needs windows and the printing system, which the engine does without, so the
// caller hands it in (the report UI library makes one from a print dialog).
using PrinterOutput = std::function<QString(Report& report, int pageCount)>;

// A banded report: page header and footer on every page, one detail band per pipeline row,
// the summary once after the last row. Generating lays the pages out once and hands each page
// to every device attached (the viewer's screen device among them).
class Report : public QObject {
  Q_OBJECT
 public:
  explicit Report(QObject* parent = nullptr);
  ~Report() override;

  const QString& documentName() const { return documentName_; }
  void setDocumentName(const QString& name) { documentName_ = name; }
  // What exported spreadsheets name the report by.
  const DocumentInfo& documentInfo() const { return documentInfo_; }
  void setDocumentInfo(const DocumentInfo& info) { documentInfo_ = info; }
  const PageSettings& page() const { return page_; }
  void setPage(const PageSettings& page) { page_ = page; }
  NoDataBehavior noData() const { return noData_; }
  void setNoData(NoDataBehavior behavior) { noData_ = behavior; }
  // What the preview says when the pages were generated without any row, so that a blank
  // page is not taken for a fault; empty: nothing is said.
  const QString& noDataNotice() const { return noDataNotice_; }
  void setNoDataNotice(const QString& notice) { noDataNotice_ = notice; }
  DeviceType deviceType() const { return deviceType_; }
  void setDeviceType(DeviceType type) { deviceType_ = type; }
  // Printing asks the user first through the print dialog.
  bool showPrintDialog() const { return showPrintDialog_; }
  void setShowPrintDialog(bool show) { showPrintDialog_ = show; }
  // The print dialog's file outputs: a PDF (no encryption, font subsets embedded, pictures
  // compressed) or the report's table as a spreadsheet, and an archive of the pages as drawn.
  const FileOutput& outputToFile() const { return outputToFile_; }
  void setOutputToFile(const FileOutput& output) { outputToFile_ = output; }
  const FileOutput& outputToArchive() const { return outputToArchive_; }
  void setOutputToArchive(const FileOutput& output) { outputToArchive_ = output; }
  // The preview shows small pictures of the pages beside the page on show.
  bool showThumbnails() const { return showThumbnails_; }
  void setShowThumbnails(bool show) { showThumbnails_ = show; }
  // Runs once each time the report starts to be generated.
  const std::function<void()>& beforePrint() const { return beforePrint_; }
  void setBeforePrint(std::function<void()> handler) { beforePrint_ = std::move(handler); }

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
  // Prints through the printer output handed in (throws vrexa::Error when there is none).
  // `pageCount`: the pages the caller shows already generated (the preview), else 0.
  QString printToPrinter(int pageCount = 0);
  void setPrinterOutput(PrinterOutput output) { printerOutput_ = std::move(output); }
  bool hasPrinterOutput() const { return bool(printerOutput_); }
  // The file target a print dialog chose; refuses an output the report does not allow.
  void printToFile(PrintTarget target, const QString& fileName, PageRange pages = {});
  void printToPdf(const QString& fileName, PageRange pages = {});
  void printToArchive(const QString& fileName, PageRange pages = {});
  // The report's values as a table (a spreadsheet or a text file of it).
  void printToTable(const QString& fileName, TableFormat format, PageRange pages = {});
  // Generates into the given devices only.
  void generate(const QVector<Device*>& devices);

  // What the preview says of the report's content beside the page number (something the pages
  // show only at their end); empty: nothing.
  void setContentNotice(const QString& notice) { contentNotice_ = notice; }
  // The no-data notice when the last generation found no row; otherwise the content notice.
  QString notice() const { return generatedWithoutRows_ ? noDataNotice_ : contentNotice_; }

  // From now on generating hands these pages to the devices as they were drawn, instead of
  // laying the bands out (a report opened from an archive).
  void setArchivedPages(QVector<Page> pages);

  // While it lives, generating hands these pages on as they were laid out instead of laying
  // the report out again: the pages a print dialog counted are the pages printed.
  class KeptPages {
   public:
    KeptPages(Report& report, const QVector<Page>& pages);
    ~KeptPages();
    KeptPages(const KeptPages&) = delete;
    KeptPages& operator=(const KeptPages&) = delete;

   private:
    Report& report_;
  };

  // While it lives, every generation hands its pages to `watcher` before the devices (a
  // progress display, which may stop the run by throwing).
  class Watch {
   public:
    Watch(Report& report, Device& watcher);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

   private:
    Report& report_;
  };

 signals:
  void generationStarted();
  void generationFinished();

 private:
  QString documentName_ = "Report";
  DocumentInfo documentInfo_;
  PageSettings page_;
  NoDataBehavior noData_ = NoDataBehavior::BlankPage;
  QString noDataNotice_;
  QString contentNotice_;
  DeviceType deviceType_ = DeviceType::Screen;
  bool showPrintDialog_ = true;
  FileOutput outputToFile_;
  FileOutput outputToArchive_;
  bool showThumbnails_ = false;
  std::function<void()> beforePrint_;

  std::array<Band, 4> bands_{Band(BandKind::PageHeader), Band(BandKind::Detail),
                             Band(BandKind::PageFooter), Band(BandKind::Summary)};
  DataPipeline pipeline_;
  void layOutPages(const QVector<Device*>& devices);
  void replayPages(const QVector<Page>& pages, const QVector<Device*>& devices);

  QVector<Device*> devices_;
  PrinterOutput printerOutput_;
  QVector<Page> archivedPages_;
  bool archived_ = false;
  const QVector<Page>* laidOut_ = nullptr;  // while pages are kept
  Device* watcher_ = nullptr;               // while watched
  bool generatedWithoutRows_ = false;
};

template <class T>
T& Report::element(const QString& name) const {
  auto* typed = dynamic_cast<T*>(&element(name));
  if (!typed) throw Error(QString("O elemento %1 do relatório é de outro tipo.").arg(name));
  return *typed;
}

}  // namespace vrexa::report
