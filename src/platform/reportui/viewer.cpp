/*
 * Builds the report preview: a page canvas inside a scroll box, with an optional thumbnail strip
 * on its left. TppViewer owns a screen device and attaches it to the report. The device's
 * jobStarted, pageReceived and jobEnded signals then drive which page is shown, the thumbnails and
 * the status text while the report is generated. Zoom is held as pixels per millimetre. It is
 * recomputed from the zoom setting and the scroll box's room whenever either changes, and the
 * canvas sizes itself from it. ScrollBar and ViewerScrollBox present Qt scroll bars in Position
 * and Range terms.
 */
#include "platform/reportui/viewer.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/core/error.h"
#include "platform/report/device.h"
#include "platform/report/report.h"
#include "platform/reportui/printing.h"
#include "platform/reportui/thumbnails.h"

namespace vrexa::report {

// The paper of the page on show, surrounded by the viewer's dead space.
class PageCanvas : public QWidget {
 public:
  PageCanvas(const TppViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
    setFocusPolicy(Qt::NoFocus);
  }

  void resizeToPaper() {
    const QSizeF paper = paperRect().size();
    const int space = viewer_.deadSpace;
    // The paper is rounded up so its last pixel column and row fit, then dead space is added on
    // each side. Paper 210 mm wide at 3.78 px/mm gives 793.8, rounded to 794, plus 60, for 854.
    // The scroll box takes its scroll ranges from this size.
    resize(qCeil(paper.width()) + 2 * space, qCeil(paper.height()) + 2 * space);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF paper = paperRect();
    painter.fillRect(paper, palette().color(QPalette::Base));
    const ScreenDevice& device = *viewer_.screenDevice();
    const int pageNo = viewer_.AbsolutePageNo();
    // Before the first page arrives, pageNo_ is 0, so only blank paper is drawn.
    if (pageNo < 1 || pageNo > device.pageCount()) return;
    // The translation lets the page painter work in coordinates relative to the paper's corner.
    painter.translate(paper.topLeft());
    pagePainter_.draw(painter, device.page(pageNo), viewer_.pixelsPerMm());
  }

 private:
  QRectF paperRect() const {
    const QSizeF mm = viewer_.screenDevice()->paperMm();
    const double k = viewer_.pixelsPerMm();
    return QRectF(viewer_.deadSpace, viewer_.deadSpace, mm.width() * k, mm.height() * k);
  }

  const TppViewer& viewer_;
  PagePainter pagePainter_;
};

int ScrollBar::Position() const {
  return bar_->value();
}
void ScrollBar::setPosition(int position) {
  bar_->setValue(position);
}
int ScrollBar::Range() const {
  // Qt's maximum is the last top position, so adding the page step gives the whole extent. For
  // content 1000 high in a 400-pixel viewport, the maximum is 600, the step is 400, and the range
  // is 1000.
  return bar_->maximum() + bar_->pageStep();
}
int ScrollBar::Increment() const {
  return bar_->singleStep();
}

int ViewerScrollBox::ClientHeight() const {
  return viewport()->height();
}
int ViewerScrollBox::ClientWidth() const {
  return viewport()->width();
}

TppViewer::TppViewer(QWidget* parent)
    : QWidget(parent),
      device_(new ScreenDevice(this)),
      scrollBox_(new ViewerScrollBox(this)),
      thumbnails_(new ThumbnailStrip(*this, this)) {
  setFocusPolicy(Qt::NoFocus);
  scrollBox_->setFocusPolicy(Qt::NoFocus);
  scrollBox_->setFrameShape(QFrame::NoFrame);
  scrollBox_->setBackgroundRole(QPalette::Dark);
  scrollBox_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // The canvas is created only after the scroll box exists, because it is parented to the scroll
  // box.
  canvas_ = new PageCanvas(*this, scrollBox_);
  scrollBox_->setWidget(canvas_);
  scrollBox_->verticalScrollBar()->setSingleStep(20);
  scrollBox_->horizontalScrollBar()->setSingleStep(20);
  // Resizes of the scroll box reach eventFilter, which recomputes the fitting zooms.
  scrollBox_->installEventFilter(this);
  thumbnails_->hide();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(thumbnails_);
  layout->addWidget(scrollBox_, 1);
  connect(device_, &ScreenDevice::jobStarted, this, &TppViewer::onJobStarted);
  connect(device_, &ScreenDevice::pageReceived, this, &TppViewer::onPageReceived);
  connect(device_, &ScreenDevice::jobEnded, this, &TppViewer::onJobEnded);
  // Sizes the canvas for the initial page-width zoom before any report is attached.
  updateZoom();
}

TppViewer::~TppViewer() {
  // report_ is a QPointer, so a report that is already destroyed reads as null and is skipped
  // here.
  if (report_) report_->detachDevice(device_);
}

void TppViewer::setReport(Report* report) {
  // The device is detached from the old report before it is attached to the new one. A null report
  // hides the thumbnails.
  if (report_) report_->detachDevice(device_);
  report_ = report;
  if (report_) report_->attachDevice(device_);
  thumbnails_->setVisible(report_ && report_->showThumbnails());
}

int TppViewer::PageCount() const {
  return device_->pageCount();
}

void TppViewer::FirstPage() {
  GotoPage(1);
}
void TppViewer::PriorPage() {
  // Stepping past either end is clamped by GotoPage.
  GotoPage(pageNo_ - 1);
}
void TppViewer::NextPage() {
  GotoPage(pageNo_ + 1);
}
void TppViewer::LastPage() {
  GotoPage(PageCount());
}

void TppViewer::GotoPage(int pageNo) {
  // With no pages there is nowhere to go, and std::clamp must not be given an upper bound below
  // the lower one.
  if (PageCount() == 0) return;
  showPage(std::clamp(pageNo, 1, PageCount()));
  // While the device is generating, the status keeps showing generation progress.
  if (!device_->busy()) showPageStatus();
}

void TppViewer::setZoomSetting(ZoomSetting setting) {
  zoomSetting_ = setting;
  updateZoom();
}

void TppViewer::setZoomPercentage(int percent) {
  zoomSetting_ = ZoomSetting::Percentage;
  zoomPercentage_ = percent;
  updateZoom();
}

void TppViewer::Print() {
  if (!report_) return;
  setStatus("Imprimindo...");
  QString saved;
  try {
    // Passing the current page count lets the dialog propose the pages already generated.
    saved = printToPrinter(*report_, PageCount());
  } catch (...) {
    showPageStatus();
    // The page status is restored before the error is rethrown to the caller.
    throw;
  }
  // An empty result means the pages went to a printer or nowhere. Otherwise the status names the
  // file written.
  if (saved.isEmpty())
    showPageStatus();
  else
    setStatus(QString("Relatório gravado em %1").arg(QDir::toNativeSeparators(saved)));
}

bool TppViewer::eventFilter(QObject* watched, QEvent* event) {
  // The fitting zooms follow the room the page has, which the thumbnails share with it.
  if (watched == scrollBox_ && event->type() == QEvent::Resize) updateZoom();
  return QWidget::eventFilter(watched, event);
}

void TppViewer::showPage(int pageNo) {
  // Another page is read from its top; the same page stays where the user scrolled it.
  if (pageNo != pageNo_) scrollBox_->verticalScrollBar()->setValue(0);
  pageNo_ = pageNo;
  canvas_->update();
  thumbnails_->currentPageChanged(pageNo);
  // The signal is emitted even when the page is unchanged.
  emit OnPageChange();
}

void TppViewer::ExportTable(const QString& fileName, TableFormat format) {
  if (!report_) return;
  // The refusal is thrown before the status line is touched.
  if (!report_->outputToFile().allowed)
    throw Error(QStringLiteral("Este relatório não pode ser gravado em arquivo."));
  setStatus(QStringLiteral("Gravando a planilha..."));
  try {
    report_->printToTable(fileName, format);
  } catch (...) {
    showPageStatus();
    throw;
  }
  setStatus(QStringLiteral("Planilha gravada em %1").arg(QDir::toNativeSeparators(fileName)));
}

void TppViewer::setStatus(const QString& status) {
  status_ = status;
  emit OnStatusChange();
}

void TppViewer::showPageStatus() {
  // The report's notice, when it is not empty, is appended after the page count.
  if (PageCount() == 0)
    setStatus("Nenhuma página gerada");
  else if (const QString notice = report_ ? report_->notice() : QString(); !notice.isEmpty())
    setStatus(QString("Página %1 de %2. %3").arg(pageNo_).arg(PageCount()).arg(notice));
  else
    setStatus(QString("Página %1 de %2").arg(pageNo_).arg(PageCount()));
}

void TppViewer::updateZoom() {
  const QSizeF paper = device_->paperMm();
  // Fitting zooms leave room for the vertical bar, which a fitted page width usually needs.
  const QSize room = scrollBox_->maximumViewportSize() -
                     QSize(scrollBox_->verticalScrollBar()->sizeHint().width(), 0) -
                     QSize(2 * deadSpace, 2 * deadSpace);
  // max(1, …) keeps the zoom positive when the box is narrower than its margins. A room 734 pixels
  // wide over 210 mm gives 3.495 px/mm.
  const double widthFit = std::max(1, room.width()) / paper.width();
  switch (zoomSetting_) {
    case ZoomSetting::PageWidth:
      pixelsPerMm_ = widthFit;
      break;
    case ZoomSetting::WholePage:
      // The whole page fits only at the smaller of the width fit and the height fit.
      pixelsPerMm_ = std::min(widthFit, std::max(1, room.height()) / paper.height());
      break;
    case ZoomSetting::Percentage:
      // Logical DPI divided by 25.4 mm per inch gives pixels per mm. At 96 DPI and 100%, that is
      // 3.78.
      pixelsPerMm_ = logicalDpiX() / 25.4 * zoomPercentage_ / 100.0;
      break;
  }
  canvas_->resizeToPaper();
}

void TppViewer::onJobStarted() {
  // Page 0 means no page is shown yet, so the canvas draws blank paper until page 1 arrives.
  pageNo_ = 0;
  thumbnails_->clear();
  // Zoom and canvas size are recomputed from the device's current paper size.
  updateZoom();
  setStatus("Gerando o relatório...");
}

void TppViewer::onPageReceived(int pageNo) {
  thumbnails_->pagesChanged();
  // Only the first page switches the view. Later pages update the thumbnails and the status, so
  // the page on show stays put.
  if (pageNo == 1) showPage(1);
  setStatus(QString("Gerando página %1").arg(pageNo));
}

void TppViewer::onJobEnded() {
  // If no page was shown during generation, the first page is shown now. The canvas repaints in
  // any case.
  if (pageNo_ == 0 && PageCount() > 0) showPage(1);
  canvas_->update();
  showPageStatus();
}

}  // namespace vrexa::report
