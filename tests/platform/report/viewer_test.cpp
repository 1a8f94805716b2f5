/*
 * Drives a TppViewer attached to a small test report whose fill makes three pages. Each test
 * prints the report to the viewer's devices and then checks one area: page and status signals, how
 * far paging can go, zoom factors, scroll bar limits, and the painted pixels. The fixture sizes
 * and shows the viewer before the report exists, so the fit zooms measure a real 800 by 600
 * window. The 210 and 297 millimetre sizes below are the page size the tests assume.
 */
#include "platform/reportui/viewer.h"

#include <gtest/gtest.h>
#include <QScrollBar>
#include <QSignalSpy>

#include "report_fixture.h"

namespace vrexa::report {
namespace {

class Viewer : public ::testing::Test {
 protected:
  Viewer() {
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReport(&fixture.report);
    // fill(11) is what yields three pages, which later tests check through PageCount and the
    // status text, so the count and this argument change together.
    fixture.fill(11);  // three pages
  }
  testing::SmallReport fixture;
  TppViewer viewer;
};

TEST_F(Viewer, GeneratingShowsTheFirstPageAndReportsTheStatus) {
  // The spies are created before PrintToDevices, so they count the signals sent while pages are
  // generated.
  QSignalSpy pages(&viewer, &TppViewer::OnPageChange);
  QSignalSpy statuses(&viewer, &TppViewer::OnStatusChange);
  // Before anything is printed, the current page number is 0 rather than 1.
  EXPECT_EQ(viewer.AbsolutePageNo(), 0);
  fixture.report.PrintToDevices();
  EXPECT_EQ(viewer.PageCount(), 3);
  EXPECT_EQ(viewer.AbsolutePageNo(), 1);
  EXPECT_GE(pages.count(), 1);
  EXPECT_GE(statuses.count(), 3) << "one status per generated page at least";
  EXPECT_EQ(viewer.Status(), "Página 1 de 3");
}

TEST_F(Viewer, PagingStaysWithinTheGeneratedPages) {
  fixture.report.PrintToDevices();
  // This spy starts after generation, so it counts only the seven calls below. A call that leaves
  // the page unchanged, such as NextPage on the last page, still emits, so the total is 7.
  QSignalSpy pages(&viewer, &TppViewer::OnPageChange);
  viewer.NextPage();
  EXPECT_EQ(viewer.AbsolutePageNo(), 2);
  EXPECT_EQ(viewer.Status(), "Página 2 de 3");
  viewer.LastPage();
  EXPECT_EQ(viewer.AbsolutePageNo(), 3);
  viewer.NextPage();
  EXPECT_EQ(viewer.AbsolutePageNo(), 3);
  viewer.FirstPage();
  viewer.PriorPage();
  EXPECT_EQ(viewer.AbsolutePageNo(), 1);
  // Page numbers outside the range are clamped to 1..3 instead of failing: 99 lands on 3 and -4 on
  // 1.
  viewer.GotoPage(99);
  EXPECT_EQ(viewer.AbsolutePageNo(), 3);
  viewer.GotoPage(-4);
  EXPECT_EQ(viewer.AbsolutePageNo(), 1);
  EXPECT_EQ(pages.count(), 7) << "each request reports the page, so a page box can follow";
}

TEST_F(Viewer, ZoomSettings) {
  fixture.report.PrintToDevices();
  viewer.setZoomPercentage(100);
  // At 100 % one millimetre is logical DPI / 25.4 pixels, so 96 dpi gives about 3.78; 50 % halves
  // that.
  EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4);
  viewer.setZoomPercentage(50);
  EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4 / 2);

  viewer.setZoomSetting(ZoomSetting::PageWidth);
  const double pageWidth = viewer.pixelsPerMm();
  // The usable width is the viewport less deadSpace on both sides. A 210 mm page must fit in it
  // while leaving fewer than 30 pixels unused.
  const int room = viewer.ScrollBox()->maximumViewportSize().width() - 2 * viewer.deadSpace;
  EXPECT_LE(210 * pageWidth, room);
  EXPECT_GT(210 * pageWidth, room - 30) << "the page fills the width";
  viewer.setZoomSetting(ZoomSetting::WholePage);
  EXPECT_LE(297 * viewer.pixelsPerMm(), 600 - 2 * viewer.deadSpace);
  EXPECT_EQ(viewer.ScrollBox()->VertScrollBar().Range(), viewer.ScrollBox()->ClientHeight())
      << "a whole page needs no scrolling";
}

TEST_F(Viewer, ScrollBarPositionIsClampedAndBottomIsRangeLessClientHeight) {
  fixture.report.PrintToDevices();
  viewer.setZoomPercentage(100);
  ScrollBar bar = viewer.ScrollBox()->VertScrollBar();
  // The largest scroll position is Range less ClientHeight. Positions above it are clamped to it,
  // and negative positions are clamped to 0.
  const int bottom = bar.Range() - viewer.ScrollBox()->ClientHeight();
  EXPECT_GT(bottom, 0);
  bar.setPosition(bottom + 500);
  EXPECT_EQ(bar.Position(), bottom);
  bar.setPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_GT(bar.Increment(), 0);
}

// The paper sits in the dead space with the page's ink on it, and the ink grows with the zoom.
TEST_F(Viewer, PaintsThePageOnItsPaperAtAnyZoom) {
  // A frame, so that there is ink at 10 % on every platform, whose text may draw nothing there.
  fixture.report.band(BandKind::PageHeader).add<Box>("frame").setRectMm(QRectF(0, 0, 150, 10));
  fixture.report.PrintToDevices();
  // Any pixel inside the page rectangle whose colour differs from the palette's Base colour counts
  // as ink.
  const QRgb paper = viewer.palette().color(QPalette::Base).rgb();
  int inkWidthBefore = 0;
  for (int percent : {10, 100, 150}) {
    SCOPED_TRACE(percent);
    viewer.setZoomPercentage(percent);
    const QImage shot =
        viewer.ScrollBox()->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int space = viewer.deadSpace;
    // The rectangle starts at deadSpace on both axes and is shrunk by one pixel on each side. At
    // 100 % and 96 dpi it is about 793 by 1122 pixels before shrinking.
    const QRect page =
        QRect(space, space, int(210 * viewer.pixelsPerMm()), int(297 * viewer.pixelsPerMm()))
            .adjusted(1, 1, -1, -1);  // clear of the paper's blended edge
    ASSERT_TRUE(shot.rect().contains(page));
    EXPECT_NE(shot.pixel(space / 2, space / 2), paper) << "dead space around the paper";
    EXPECT_EQ(shot.pixel(page.topLeft()), paper);
    // The bounds start inverted, so if no ink pixel is found, left stays greater than right and
    // the next assert fails.
    int left = page.right(), right = page.left();
    for (int y = page.top(); y <= page.bottom(); ++y)
      for (int x = page.left(); x <= page.right(); ++x)
        if (shot.pixel(x, y) != paper) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_LE(left, right) << "no ink on the paper";
    // The ink must widen strictly from 10 % to 100 % to 150 %, each zoom measured against the one
    // before.
    EXPECT_GT(right - left, inkWidthBefore);
    inkWidthBefore = right - left;
  }
}

}  // namespace
}  // namespace vrexa::report
