/*
 * Checks the widths, left edges and visibility that DestinationColumns gives the R211 layout's
 * elements for a number of destinations. Each check loads a fresh layout, wraps it in a
 * ReportGeometry, and drives a DestinationColumns through run(): reset, showSlot for each counted
 * slot, then placeMarketColumn. Parameterised cases compare the outcome with worked values to four
 * decimals, and a second layout run twice must end equal to one run once.
 */
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "reports/r211/destinationcolumns.h"
#include "reports/r211/r211report.h"

using vrexa::r211::DestinationColumns;
using vrexa::r211::ElementGeometry;
using vrexa::r211::ReportGeometry;

namespace {

// The report as the engine builds it from its layout file: millimetres kept as doubles, inches
// taken as single precision at run time.
class LoadedLayout {
 public:
  LoadedLayout() { vrexa::r211::loadR211Layout(report_); }
  ElementGeometry& geometry() { return geometry_; }

 private:
  vrexa::report::Report report_;
  // Declared after report_, so report_ exists when geometry_ is bound to it; both are built before
  // the constructor body, so the layout is loaded after this binding.
  ReportGeometry geometry_{report_};
};

void run(DestinationColumns& columns, int destinations) {
  // Clears whatever an earlier run showed, which the reuse test relies on.
  columns.reset();
  // The count is capped at kSlots, so the cases for 6 and 7 destinations expect identical values.
  for (int i = 1; i <= std::min(destinations, DestinationColumns::kSlots); ++i) columns.showSlot(i);
  // Called after the slots are shown, since the MI columns' positions follow the shown width.
  columns.placeMarketColumn();
}

struct Worked {
  int destinations;
  double w, retMiLeft, lnMiLeft, lineTotalWidth, groupWidth;
};

// Keeps the listed test names short: the destination count instead of the case's bytes.
void PrintTo(const Worked& c, std::ostream* os) {
  *os << c.destinations << " destinations";
}

class DestinationColumnRules : public ::testing::TestWithParam<Worked> {};

TEST_P(DestinationColumnRules, GiveTheWorkedValuesToFourDecimals) {
  const Worked& c = GetParam();
  LoadedLayout layout;
  ElementGeometry& g = layout.geometry();
  DestinationColumns columns(g);
  run(columns, c.destinations);
  // 5e-5 is half a unit of the fourth decimal the worked values are given to.
  EXPECT_NEAR(columns.shownWidth(), c.w, 5e-5);
  EXPECT_NEAR(g.left("ppRetMI"), c.retMiLeft, 5e-5);
  EXPECT_NEAR(g.left("ppLnMI"), c.lnMiLeft, 5e-5);
  EXPECT_NEAR(g.width("ppLineTotal"), c.lineTotalWidth, 5e-5);
  EXPECT_NEAR(g.width("ppRetDesclassificados"), c.groupWidth, 5e-5);
  for (int s = 1; s <= 6; ++s)
    EXPECT_EQ(g.visible(DestinationColumns::slotName("ppTxtTotal", s)), s <= c.destinations)
        << "slot " << s;
}

INSTANTIATE_TEST_SUITE_P(Slots, DestinationColumnRules,
                         ::testing::Values(Worked{0, 0.5908, 4.9379, 5.3550, 5.3250, 0.5908},
                                           Worked{1, 0.5908, 4.9379, 5.3550, 5.3250, 0.5908},
                                           Worked{2, 0.8542, 5.2013, 5.6184, 5.5984, 0.8442},
                                           Worked{3, 1.2813, 5.6284, 6.0455, 6.0255, 1.2713},
                                           Worked{6, 2.5625, 6.9097, 7.3267, 7.3067, 2.5525},
                                           Worked{7, 2.5625, 6.9097, 7.3267, 7.3067, 2.5525}));

TEST(DestinationColumns, OneDestinationWidensSlotOne) {
  LoadedLayout layout;
  ElementGeometry& g = layout.geometry();
  DestinationColumns columns(g);
  run(columns, 1);
  // ppTxtCab1 and ppTxtTotal1 are 0.1 narrower than ppRet1, ppSum1 0.09 narrower, and ppLn1 sits
  // 0.01 inside ppRet1's right edge.
  EXPECT_NEAR(g.width("ppRet1"), 0.5908, 5e-5);
  EXPECT_NEAR(g.width("ppTxtCab1"), 0.4908, 5e-5);
  EXPECT_NEAR(g.width("ppTxtTotal1"), 0.4908, 5e-5);
  EXPECT_NEAR(g.width("ppSum1"), 0.5008, 5e-5);
  EXPECT_NEAR(g.left("ppLn1"), g.left("ppRet1") + 0.5908 - 0.01, 5e-5);
}

// Runs `before`, then `now`, on one layout and compares it with a layout that only ran `now`.
// EXPECT_FLOAT_EQ suits the single-precision inches.
TEST(DestinationColumns, ALayoutDependsOnlyOnItsOwnDestinationCount) {
  for (int before : {0, 1, 3, 7}) {
    for (int now : {0, 1, 2, 6}) {
      LoadedLayout freshLayout, reusedLayout;
      ElementGeometry& fresh = freshLayout.geometry();
      ElementGeometry& reused = reusedLayout.geometry();
      DestinationColumns a(fresh), b(reused);
      run(a, now);
      run(b, before);
      run(b, now);
      for (const QString n : {"ppRet1", "ppTxtCab1", "ppTxtTotal1", "ppSum1", "ppRetMI",
                              "ppLineTotal", "ppRetDesclassificados", "ppTxtClassificados"})
        EXPECT_FLOAT_EQ(reused.width(n), fresh.width(n)) << n.toStdString() << before << now;
      for (const QString n :
           {"ppLn1", "ppRetMI", "ppTxtCabMI", "ppLnMI", "ppSumMI", "ppTxtTotalMI"})
        EXPECT_FLOAT_EQ(reused.left(n), fresh.left(n)) << n.toStdString() << before << now;
    }
  }
}

}  // namespace
