#include <gtest/gtest.h>

#include <QHash>

#include "reports/r211/destinationcolumns.h"

using vrexa::r211::DestinationColumns;
using vrexa::r211::ElementGeometry;

namespace {

// Element geometry kept in inches, seeded with the layout's design values in millimetres.
class FakeGeometry : public ElementGeometry {
 public:
  FakeGeometry() {
    auto put = [this](const QString& n, double leftMm, double widthMm) {
      left_[n] = float(leftMm / 25.4);
      width_[n] = float(widthMm / 25.4);
      visible_[n] = true;
    };
    const double retLeft[] = {110.925, 121.508, 132.093, 142.675, 153.258, 163.841};
    for (int s = 1; s <= 6; ++s) {
      put(DestinationColumns::slotElement("ppRet", s), retLeft[s - 1], 10.848);
      put(DestinationColumns::slotElement("ppTxtCab", s), retLeft[s - 1], 7.669);
      put(DestinationColumns::slotElement("ppLn", s), retLeft[s - 1] + 10.3, 2.646);
      put(DestinationColumns::slotElement("ppTxtTotal", s), retLeft[s - 1], 8.464);
      put(DestinationColumns::slotElement("ppSum", s), retLeft[s - 1], 8.465);
    }
    put("ppRetMI", 174.424, 10.848);
    put("ppTxtCabMI", 175.080, 7.416);
    put("ppLnMI", 184.745, 0.261);
    put("ppTxtTotalMI", 174.827, 8.464);
    put("ppSumMI", 174.826, 8.465);
    put("ppLineTotal", 1.058, 183.421);
    put("ppRetDesclassificados", 110.921, 63.765);
    put("ppTxtClassificados", 110.926, 63.501);
  }
  double left(const QString& n) const override { return left_.value(n); }
  double width(const QString& n) const override { return width_.value(n); }
  void setLeft(const QString& n, float v) override { left_[n] = v; }
  void setWidth(const QString& n, float v) override { width_[n] = v; }
  void setVisible(const QString& n, bool v) override { visible_[n] = v; }
  bool visible(const QString& n) const override { return visible_.value(n); }

 private:
  QHash<QString, float> left_, width_;
  QHash<QString, bool> visible_;
};

void run(DestinationColumns& columns, int destinations) {
  columns.reset();
  for (int i = 1; i <= std::min(destinations, DestinationColumns::kSlots); ++i) columns.showSlot(i);
  columns.placeMarketColumn();
}

struct Worked {
  int destinations;
  double w, retMiLeft, lnMiLeft, lineTotalWidth, groupWidth;
};

class DestinationColumnRules : public ::testing::TestWithParam<Worked> {};

TEST_P(DestinationColumnRules, GiveTheWorkedValuesToFourDecimals) {
  const Worked& c = GetParam();
  FakeGeometry g;
  DestinationColumns columns(g);
  run(columns, c.destinations);
  EXPECT_NEAR(columns.shownWidth(), c.w, 5e-5);
  EXPECT_NEAR(g.left("ppRetMI"), c.retMiLeft, 5e-5);
  EXPECT_NEAR(g.left("ppLnMI"), c.lnMiLeft, 5e-5);
  EXPECT_NEAR(g.width("ppLineTotal"), c.lineTotalWidth, 5e-5);
  EXPECT_NEAR(g.width("ppRetDesclassificados"), c.groupWidth, 5e-5);
  for (int s = 1; s <= 6; ++s)
    EXPECT_EQ(g.visible(DestinationColumns::slotElement("ppTxtTotal", s)), s <= c.destinations)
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
  FakeGeometry g;
  DestinationColumns columns(g);
  run(columns, 1);
  EXPECT_NEAR(g.width("ppRet1"), 0.5908, 5e-5);
  EXPECT_NEAR(g.width("ppTxtCab1"), 0.4908, 5e-5);
  EXPECT_NEAR(g.width("ppTxtTotal1"), 0.4908, 5e-5);
  EXPECT_NEAR(g.width("ppSum1"), 0.5008, 5e-5);
  EXPECT_NEAR(g.left("ppLn1"), g.left("ppRet1") + 0.5908 - 0.01, 5e-5);
}

TEST(DestinationColumns, ALayoutDependsOnlyOnItsOwnDestinationCount) {
  for (int before : {0, 1, 3, 7}) {
    for (int now : {0, 1, 2, 6}) {
      FakeGeometry fresh, reused;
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
