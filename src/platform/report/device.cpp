#include "platform/report/device.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/core/error.h"
#include "platform/core/wholefile.h"

namespace vrexa::report {
QPageLayout paperLayout(const JobInfo& job) {
  // The page size is given portrait; the orientation turns it.
  QSizeF portrait = job.paperMm;
  if (job.landscape) portrait.transpose();
  const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void ScreenDevice::startJob(const JobInfo& job) {
  pages_.clear();
  paperMm_ = job.paperMm;
  busy_ = true;
  emit jobStarted();
}

// The pages on show keep only their drawing: an export lays the report out again (or replays an
// archive's pages), so a large report is not held twice over with its printed values.
void ScreenDevice::receivePage(const Page& page) {
  pages_.append(page);
  emit pageReceived(page.number);
}

void ScreenDevice::endJob() {
  busy_ = false;
  emit jobEnded();
}

void ScreenDevice::cancelJob() {
  pages_.clear();
  endJob();
}

PdfDevice::PdfDevice(QString fileName) : fileName_(std::move(fileName)) {}
PdfDevice::~PdfDevice() = default;

void PdfDevice::startJob(const JobInfo& job) {
  file_ = std::make_unique<WholeFile>(fileName_);
  // Qt's PDF writer never encrypts, embeds the subsets of the fonts drawn and compresses the
  // page streams and pictures, which is what a saved report needs.
  writer_ = std::make_unique<QPdfWriter>(file_.get());
  writer_->setResolution(600);
  writer_->setTitle(job.documentName);
  writer_->setCreator("Vrexa");
  writer_->setPageLayout(paperLayout(job));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(writer_.get())) {
    cancelJob();
    throw cannotWrite(fileName_);
  }
  firstPage_ = true;
}

void PdfDevice::receivePage(const Page& page) {
  if (!firstPage_) writer_->newPage();
  firstPage_ = false;
  pagePainter_.draw(*painter_, page, writer_->resolution() / 25.4);
}

void PdfDevice::endJob() {
  // The painter's end writes the document's last objects: a failure there is a cut file too.
  const bool painted = painter_ && painter_->isActive() && painter_->end();
  close();
  const std::unique_ptr<WholeFile> file = std::move(file_);
  if (!painted || !file) throw cannotWrite(fileName_);
  file->commit();
}

void PdfDevice::cancelJob() {
  close();
  file_.reset();  // never committed: the temporary file goes, the target stays as it was
}

void PdfDevice::close() {
  if (painter_ && painter_->isActive()) painter_->end();
  painter_.reset();
  writer_.reset();
}

PageRangeFilter::PageRangeFilter(Device& device, PageRange range)
    : device_(device), range_(range) {}

void PageRangeFilter::startJob(const JobInfo& job) {
  passed_ = 0;
  device_.startJob(job);
}

void PageRangeFilter::receivePage(const Page& page) {
  if (!range_.contains(page.number)) return;
  Page numbered = page;
  numbered.number = ++passed_;
  device_.receivePage(numbered);
}

void PageRangeFilter::endJob() {
  // A range past the last page would leave an empty file, or one blank page.
  if (passed_ == 0 && !range_.all()) {
    device_.cancelJob();
    throw Error(QStringLiteral("O relatório não tem a página %1.").arg(range_.from));
  }
  device_.endJob();
}

void PageRangeFilter::cancelJob() {
  device_.cancelJob();
}

}  // namespace vrexa::report
