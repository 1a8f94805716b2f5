#include "platform/report/report.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <exception>

#include "platform/core/error.h"
#include "platform/hostsystem/hostsystem.h"
#include "platform/report/archive.h"

namespace vrexa::report {
namespace {

// Calls `apply` on every sum of a band (for every detail row: by kind, not by a cast).
template <class F>
void forEachSum(const Band& band, F apply) {
  for (const auto& element : band.elements()) {
    if (element->kind() == ElementKind::FieldSum) apply(static_cast<FieldSum&>(*element));
  }
}

// Lays the bands out page by page and hands each finished page to the devices.
class PageBuilder {
 public:
  PageBuilder(const Report& report, const QVector<Device*>& devices, PrintContext& context)
      : report_(report),
        devices_(devices),
        drawing_(std::any_of(devices.cbegin(), devices.cend(),
                             [](const Device* device) { return device->drawsPages(); })),
        context_(context),
        printable_(report.page().printableMm()) {}

  void blankPage() {
    beginPage(false);
    finishPage();
  }

  void beginPage(bool withBands = true) {
    page_ = Page{};
    page_.number = ++pageCount_;
    page_.paperMm = report_.page().orientedPaperMm();
    context_.pageNumber = page_.number;
    y_ = printable_.top();
    bandsOnPage_ = 0;
    // The page footer's sums total the rows of their own page.
    forEachSum(report_.band(BandKind::PageFooter), [](FieldSum& sum) { sum.reset(); });
    if (withBands) place(report_.band(BandKind::PageHeader));
  }

  // Places a body band, first moving to a new page when it does not fit above the footer.
  // The band's handler runs before its height is taken, as it may change what the band shows.
  void placeBody(const Band& band) {
    if (band.beforePrint) band.beforePrint();
    const double height = band.printHeightMm();
    if (bandsOnPage_ > 0 && y_ + height > bodyBottom()) {
      finishPage();
      beginPage();
    }
    if (band.kind() == BandKind::Detail) accumulateSums();
    layOut(band);
    ++bandsOnPage_;
  }

  void finishPage() {
    if (pageHasBands_) {
      y_ = bodyBottom();
      place(report_.band(BandKind::PageFooter));
    }
    // A device may keep the page for the whole job (the preview keeps every page): it keeps the
    // items and printed values without the room their lists grew into while the page was laid out.
    page_.items.squeeze();
    for (PrintedBand& band : page_.bands) band.values.squeeze();
    page_.bands.squeeze();
    for (Device* device : devices_) device->receivePage(page_);
    pageHasBands_ = false;
  }

 private:
  // A detail row counts in every sum once it is on the page it prints on: the footer of the
  // page before does not count it. Its value is taken after the detail band's handler ran, as
  // the row prints.
  void accumulateSums() {
    for (BandKind kind :
         {BandKind::PageHeader, BandKind::Detail, BandKind::PageFooter, BandKind::Summary}) {
      forEachSum(report_.band(kind), [this](FieldSum& sum) { sum.accumulate(*context_.pipeline); });
    }
  }

  double bodyBottom() const {
    return printable_.bottom() - report_.band(BandKind::PageFooter).printHeightMm();
  }

  void place(const Band& band) {
    if (band.beforePrint) band.beforePrint();
    layOut(band);
  }

  void layOut(const Band& band) {
    const double height = band.printHeightMm();
    PrintedBand& printed = page_.bands.emplace_back(PrintedBand{band.kind(), {}});
    band.layOut(context_, QRectF(printable_.left(), y_, printable_.width(), height),
                drawing_ ? &page_.items : nullptr, printed.values);
    y_ += height;
    pageHasBands_ = true;
  }

  const Report& report_;
  const QVector<Device*>& devices_;
  const bool drawing_;
  PrintContext& context_;
  QRectF printable_;
  Page page_;
  int pageCount_ = 0;
  double y_ = 0;
  int bandsOnPage_ = 0;
  bool pageHasBands_ = false;
};

// Where each sum starts, at the start of the run: a sum of the summary or the detail band
// totals the run's rows (the detail band's up to the row it prints on), one of the page header
// those of the pages before, carried over; the page footer's start again on every page.
void resetSums(const Report& report) {
  for (BandKind kind :
       {BandKind::PageHeader, BandKind::Detail, BandKind::PageFooter, BandKind::Summary}) {
    forEachSum(report.band(kind), [](FieldSum& sum) { sum.reset(); });
  }
}

}  // namespace

QString FileOutput::expandedFileName() const {
  static const QString documents = QStringLiteral("($MyDocuments)");
  QString name = fileName;
  if (name.startsWith(documents)) name.replace(0, documents.size(), hostsystem::documentsFolder());
  return QDir::cleanPath(name);
}

FileOutput FileOutput::withSuffix(const QString& suffix) const {
  const qsizetype dot = fileName.lastIndexOf(u'.');
  const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
  return {allowed, (dot > slash ? fileName.left(dot) : fileName) + suffix};
}

QRectF PageSettings::printableMm() const {
  const QSizeF paper = orientedPaperMm();
  return QRectF(marginsMm.left(), marginsMm.top(),
                paper.width() - marginsMm.left() - marginsMm.right(),
                paper.height() - marginsMm.top() - marginsMm.bottom());
}

Report::Report(QObject* parent) : QObject(parent) {}
Report::~Report() = default;

Element* Report::findElement(const QString& name) const {
  for (const Band& band : bands_) {
    for (const auto& element : band.elements()) {
      if (element->name() == name) return element.get();
    }
  }
  return nullptr;
}

Element& Report::element(const QString& name) const {
  if (Element* found = findElement(name)) return *found;
  throw Error(QString("O relatório não tem o elemento %1.").arg(name));
}

void Report::attachDevice(Device* device) {
  if (!devices_.contains(device)) devices_.append(device);
}

void Report::detachDevice(Device* device) {
  devices_.removeAll(device);
}

void Report::PrintToDevices() {
  generate(devices_);
}

void Report::Print() {
  if (deviceType_ == DeviceType::Printer)
    printToPrinter();
  else
    PrintToDevices();
}

QString Report::printToPrinter(int pageCount) {
  if (!printerOutput_) throw Error("Este relatório não tem por onde imprimir.");
  return printerOutput_(*this, pageCount);
}

void Report::printToFile(PrintTarget target, const QString& fileName, PageRange pages) {
  switch (target) {
    case PrintTarget::Printer:
      throw Error("A impressora não é um arquivo.");
    case PrintTarget::PdfFile:
      if (!outputToFile_.allowed) throw Error("Este relatório não pode ser gravado em arquivo.");
      printToPdf(fileName, pages);
      break;
    case PrintTarget::ArchiveFile:
      if (!outputToArchive_.allowed)
        throw Error("Este relatório não pode ser gravado em arquivo de relatório.");
      printToArchive(fileName, pages);
      break;
    case PrintTarget::XlsxFile:
    case PrintTarget::CsvFile:
      if (!outputToFile_.allowed) throw Error("Este relatório não pode ser gravado em arquivo.");
      printToTable(fileName, target == PrintTarget::CsvFile ? TableFormat::Csv : TableFormat::Xlsx,
                   pages);
      break;
  }
}

void Report::printToPdf(const QString& fileName, PageRange pages) {
  PdfDevice device(fileName);
  PageRangeFilter chosen(device, pages);
  generate({&chosen});
}

void Report::printToArchive(const QString& fileName, PageRange pages) {
  ArchiveDevice device(fileName, *this);
  PageRangeFilter chosen(device, pages);
  generate({&chosen});
}

void Report::printToTable(const QString& fileName, TableFormat format, PageRange pages) {
  const std::unique_ptr<Device> device = tableFileDevice(fileName, format);
  PageRangeFilter chosen(*device, pages);
  generate({&chosen});
}

void Report::setArchivedPages(QVector<Page> pages) {
  archivedPages_ = std::move(pages);
  archived_ = true;
}

Report::KeptPages::KeptPages(Report& report, const QVector<Page>& pages) : report_(report) {
  report_.laidOut_ = pages.isEmpty() ? nullptr : &pages;
}

Report::KeptPages::~KeptPages() {
  report_.laidOut_ = nullptr;
}

Report::Watch::Watch(Report& report, Device& watcher) : report_(report) {
  report_.watcher_ = &watcher;
}

Report::Watch::~Watch() {
  report_.watcher_ = nullptr;
}

void Report::generate(const QVector<Device*>& outputs) {
  QVector<Device*> devices = outputs;
  if (watcher_) devices.prepend(watcher_);
  QVector<Device*> started;
  // Pages already drawn (an archive's, or a layout kept for printing) are handed on as they are.
  const QVector<Page>* drawn = archived_ ? &archivedPages_ : laidOut_;
  emit generationStarted();
  try {
    if (!drawn) {
      if (beforePrint_) beforePrint_();
      resetSums(*this);
    }
    // After the report's handler, which may still name the document.
    const JobInfo job{documentName_, page_.paperMm, page_.landscape, documentInfo_};
    for (Device* device : devices) {
      device->startJob(job);
      started.append(device);
    }
    if (drawn)
      replayPages(*drawn, devices);
    else
      layOutPages(devices);
  } catch (...) {
    for (Device* device : started) device->cancelJob();
    emit generationFinished();
    throw;
  }
  // A device that cannot finish (a file that cannot be committed) must not keep the others
  // from finishing theirs.
  std::exception_ptr failure;
  for (Device* device : devices) {
    try {
      device->endJob();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  emit generationFinished();
  if (failure) std::rethrow_exception(failure);
}

void Report::replayPages(const QVector<Page>& pages, const QVector<Device*>& devices) {
  for (const Page& drawnPage : pages) {
    for (Device* device : devices) device->receivePage(drawnPage);
  }
}

void Report::layOutPages(const QVector<Device*>& devices) {
  PrintContext context{&pipeline_, 0, QDateTime::currentDateTime()};
  PageBuilder pages(*this, devices, context);
  generatedWithoutRows_ = !pipeline_.hasRows();
  if (generatedWithoutRows_ && noData_ != NoDataBehavior::Bands) {
    if (noData_ == NoDataBehavior::BlankPage) pages.blankPage();
  } else {
    pipeline_.first();
    pages.beginPage();
    for (; !pipeline_.eof(); pipeline_.next()) pages.placeBody(band(BandKind::Detail));
    pages.placeBody(band(BandKind::Summary));
    pages.finishPage();
  }
}

}  // namespace vrexa::report
