#include "platform/report/viewer.h"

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
    fixture.fill(11);  // three pages
  }
  testing::SmallReport fixture;
  TppViewer viewer;
};

TEST_F(Viewer, GeneratingShowsTheFirstPageAndReportsTheStatus) {
  QSignalSpy pages(&viewer, &TppViewer::OnPageChange);
  QSignalSpy statuses(&viewer, &TppViewer::OnStatusChange);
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
  viewer.GotoPage(99);
  EXPECT_EQ(viewer.AbsolutePageNo(), 3);
  viewer.GotoPage(-4);
  EXPECT_EQ(viewer.AbsolutePageNo(), 1);
  EXPECT_EQ(pages.count(), 7) << "each request reports the page, so a page box can follow";
}

TEST_F(Viewer, ZoomSettings) {
  fixture.report.PrintToDevices();
  viewer.setZoomPercentage(100);
  EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4);
  viewer.setZoomPercentage(50);
  EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4 / 2);

  viewer.setZoomSetting(ZoomSetting::PageWidth);
  const double pageWidth = viewer.pixelsPerMm();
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
  const int bottom = bar.Range() - viewer.ScrollBox()->ClientHeight();
  EXPECT_GT(bottom, 0);
  bar.setPosition(bottom + 500);
  EXPECT_EQ(bar.Position(), bottom);
  bar.setPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_GT(bar.Increment(), 0);
}

TEST_F(Viewer, PaintsAPageAtAnyZoom) {
  fixture.report.PrintToDevices();
  for (int percent : {10, 100, 150}) {
    viewer.setZoomPercentage(percent);
    const QImage shot = viewer.ScrollBox()->widget()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
  }
}

}  // namespace
}  // namespace vrexa::report
