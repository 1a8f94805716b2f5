/*
 * Draws a fixed-width column of page miniatures beside the viewer, inside a scroll area.
 * ThumbnailStrip is the scroll area and forwards to ThumbnailColumn, the widget it scrolls. The
 * column reads the page count, current page, dead space and paper size from the viewer, and
 * renders each page into a cached image the first time that page is painted. The caller resets the
 * strip with clear when pages are generated anew, calls pagesChanged as pages arrive to resize the
 * column and strip, and calls currentPageChanged when the shown page moves.
 */
#include "platform/reportui/thumbnails.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/report/device.h"
#include "platform/report/report.h"
#include "platform/reportui/viewer.h"

namespace vrexa::report {
namespace {

// The number sits below the picture. This height is also added to the repaint test and to the
// scroll margin, so the number is redrawn and scrolled into sight along with its picture.
constexpr int kNumberHeight = 14;  // the page number, in the dead space under its picture
// The highlight frame lies partly outside the picture. The repaint test grows each frame by this
// width so that edge is redrawn too.
constexpr int kMarkWidth = 3;

}  // namespace

class ThumbnailColumn : public QWidget {
 public:
  ThumbnailColumn(TppViewer& viewer, QWidget* parent) : QWidget(parent), viewer_(viewer) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
  }

  int count() const { return viewer_.PageCount(); }

  // Pages are numbered from 1, and each slot is one picture height plus one dead space. With dead
  // space 30 and picture height 141, page 3 starts at y = 30 + 2 * 171 = 372.
  QRect pictureRect(int pageNo) const {
    const int space = viewer_.deadSpace;
    return QRect(space, space + (pageNo - 1) * (pictureHeight() + space),
                 ThumbnailStrip::kPictureWidth, pictureHeight());
  }

  // Dropping the cache makes picture() render every page again from the new generation.
  void clear() {
    pictures_.clear();
    fitToCount();
  }

  void fitToCount() {
    const int space = viewer_.deadSpace;
    // There is dead space on both sides, above each picture, and once more after the last. With no
    // pages, the column is one dead space high.
    resize(ThumbnailStrip::kPictureWidth + 2 * space, space + count() * (pictureHeight() + space));
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    for (int pageNo = 1; pageNo <= count(); ++pageNo) {
      const QRect frame = pictureRect(pageNo);
      // Pictures whose frame, highlight and number all miss the dirty area are skipped, so only
      // pages in sight get rendered and cached.
      if (!event->rect().intersects(
              frame.adjusted(-kMarkWidth, -kMarkWidth, kMarkWidth, kMarkWidth + kNumberHeight)))
        continue;
      painter.drawImage(frame.topLeft(), picture(pageNo));
      if (pageNo == viewer_.AbsolutePageNo()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), kMarkWidth));
        painter.drawRect(frame.adjusted(-1, -1, 1, 1));
      }
      painter.setPen(palette().color(QPalette::BrightText));
      painter.drawText(QRect(frame.left(), frame.bottom() + 1, frame.width(), kNumberHeight),
                       Qt::AlignCenter, QString::number(pageNo));
    }
  }

  // A click in the dead space or on a page number matches no picture and does nothing.
  void mousePressEvent(QMouseEvent* event) override {
    for (int pageNo = 1; pageNo <= count(); ++pageNo) {
      if (pictureRect(pageNo).contains(event->position().toPoint())) {
        viewer_.GotoPage(pageNo);
        return;
      }
    }
  }

 private:
  int pictureHeight() const {
    const QSizeF paper = viewer_.screenDevice()->paperMm();
    // The paper's aspect ratio is kept at the fixed width. Paper of 210 by 297 mm gives 100 * 297
    // / 210 = 141.4, rounded to 141.
    return qRound(ThumbnailStrip::kPictureWidth * paper.height() / paper.width());
  }

  // Drawn once per generation, when first in sight.
  const QImage& picture(int pageNo) {
    // The cache grows on demand to the page count, and each new entry starts as a null image that
    // marks the page as not yet drawn.
    if (pictures_.size() < count()) pictures_.resize(count());
    QImage& picture = pictures_[pageNo - 1];
    if (picture.isNull()) {
      picture = QImage(pictureRect(pageNo).size(), QImage::Format_RGB32);
      picture.fill(Qt::white);
      QPainter painter(&picture);
      const QSizeF paper = viewer_.screenDevice()->paperMm();
      // The scale is pixels per millimetre, chosen so the whole paper width fills the picture
      // width.
      renderPage(painter, viewer_.screenDevice()->page(pageNo),
                 ThumbnailStrip::kPictureWidth / paper.width());
    }
    return picture;
  }

  TppViewer& viewer_;
  QVector<QImage> pictures_;
};

ThumbnailStrip::ThumbnailStrip(TppViewer& viewer, QWidget* parent)
    : QScrollArea(parent), column_(new ThumbnailColumn(viewer, this)) {
  setObjectName(QStringLiteral("thumbnails"));
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setBackgroundRole(QPalette::Dark);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(column_);
  // Sizes the column and the strip for whatever pages the viewer already holds.
  pagesChanged();
}

int ThumbnailStrip::count() const {
  return column_->count();
}

QRect ThumbnailStrip::pictureRect(int pageNo) const {
  return column_->pictureRect(pageNo);
}

void ThumbnailStrip::clear() {
  column_->clear();
  pagesChanged();
}

void ThumbnailStrip::pagesChanged() {
  column_->fitToCount();
  // The horizontal bar is always off, so the strip is widened by the vertical bar instead, which
  // keeps the bar from covering the pictures.
  setFixedWidth(column_->width() + verticalScrollBar()->sizeHint().width());
}

void ThumbnailStrip::currentPageChanged(int pageNo) {
  // The whole column is repainted, because the page that was highlighted before must lose its
  // frame.
  column_->update();
  // A page number outside the pages, such as 0 before any page is shown, only repaints.
  if (pageNo >= 1 && pageNo <= count()) {
    const QRect frame = pictureRect(pageNo);
    // The vertical margin of half the picture height plus the number height brings the whole
    // picture and its number into view.
    ensureVisible(frame.center().x(), frame.center().y(), 0, frame.height() / 2 + kNumberHeight);
  }
}

}  // namespace vrexa::report
