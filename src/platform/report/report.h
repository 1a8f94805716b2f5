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

// Asks the user how to print (printer, pages, copies); false cancels the printing.
using PrintDialog = std::function<bool(QPrinter& printer)>;

// A banded report: page header and footer on every page, one detail band per pipeline row,
// the summary once after the last row. Generating lays the pages out once and hands each page
// to every device attached (the viewer's screen device among them).
class Report : public QObject {
  Q_OBJECT
 public:
  explicit Report(QObject* parent = nullptr);
  ~Report() override;

  QString documentName = "Report";
  PageSettings page;
  NoDataBehavior noData = NoDataBehavior::BlankPage;
  DeviceType deviceType = DeviceType::Screen;
  // Printing asks the user first through the print dialog.
  bool showPrintDialog = true;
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
  // prints nothing.
  void printToPrinter();
  void printToPrinter(QPrinter& printer);
  void printToPdf(const QString& fileName);
  // Generates into the given devices only.
  void generate(const QVector<Device*>& devices);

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
  QVector<Device*> devices_;
  PrintDialog printDialog_;
};

template <class T>
T& Report::element(const QString& name) const {
  auto* typed = dynamic_cast<T*>(&element(name));
  if (!typed) throw Error(QString("O elemento %1 do relatório é de outro tipo.").arg(name));
  return *typed;
}

}  // namespace vrexa::report
