/*
 * Lays out the report's destination columns. ReportGeometry passes each read and write by element
 * name straight to the report, and DestinationColumns works only through the ElementGeometry
 * interface. A caller runs reset, then showSlot for each slot to show, in rising order from 1,
 * then placeMarketColumn. w_ carries the summed title-box width from showSlot into the placement
 * of the MI block.
 */
#include "reports/r211/destinationcolumns.h"

#include "platform/report/report.h"

namespace vrexa::r211 {

namespace {

// These are the five element prefixes of one slot. reset and showSlot add the slot's digit to
// each, so every slot is hidden or shown as a whole.
const char* const kSlotParts[] = {"ppRet", "ppTxtCab", "ppLn", "ppTxtTotal", "ppSum"};

}  // namespace

double ReportGeometry::left(const QString& name) const {
  return r_.element(name).left();
}
double ReportGeometry::width(const QString& name) const {
  return r_.element(name).width();
}
void ReportGeometry::setLeft(const QString& name, float inches) {
  r_.element(name).setLeft(inches);
}
void ReportGeometry::setWidth(const QString& name, float inches) {
  r_.element(name).setWidth(inches);
}
void ReportGeometry::setVisible(const QString& name, bool visible) {
  r_.element(name).visible = visible;
}
bool ReportGeometry::visible(const QString& name) const {
  return r_.element(name).visible;
}

void DestinationColumns::reset() {
  e_.setWidth("ppRet1", 0.4271f);
  e_.setWidth("ppTxtTotal1", 0.3124f);
  e_.setWidth("ppSum1", 0.3333f);
  e_.setWidth("ppTxtCab1", 0.3124f);
  // ppLn1 starts 0.01 in inside ppRet1's right edge, measured against slot 1's restored narrow
  // width.
  e_.setLeft("ppLn1", float(e_.left("ppRet1") + e_.width("ppRet1") - 0.01));
  // All five parts of all six slots are hidden, so only the slots shown again after reset appear.
  for (int slot = 1; slot <= kSlots; ++slot)
    for (const char* part : kSlotParts) e_.setVisible(slotName(part, slot), false);
  w_ = 0;
}

void DestinationColumns::showSlot(int slot) {
  for (const char* part : kSlotParts) e_.setVisible(slotName(part, slot), true);
  const double box = e_.width(slotName("ppRet", slot));
  // Slot 1 restarts the sum instead of adding to it, which is why slots must be shown from 1. For
  // example, title boxes of 0.4271 and 0.4 give w_ = 0.8271 after slots 1 and 2.
  w_ = slot == 1 ? box : w_ + box;
}

void DestinationColumns::placeMarketColumn() {
  const double l = e_.left("ppRet1");
  const double m = e_.width("ppRetMI");
  // A visible slot 2 is taken to mean more than one destination is shown. This relies on slots
  // being shown from 1 upward.
  if (e_.visible("ppRet2"))
    applyMultiColumn(l, m);
  else
    applySingleColumn(l, m);
}

void DestinationColumns::applyMultiColumn(double l, double m) {
  // The MI block starts right after the shown slots, each part pulled left by a few hundredths of
  // an inch to overlap the border before it. For example, l = 0.1 and w_ = 0.8271 put ppRetMI at
  // 0.9071.
  e_.setLeft("ppRetMI", float(l + w_ - 0.02));
  e_.setLeft("ppTxtCabMI", float(l + w_ - 0.01));
  e_.setLeft("ppLnMI", float(l + m + w_ - 0.03));
  e_.setLeft("ppSumMI", float(l + w_ - 0.03));
  e_.setWidth("ppLineTotal", float(l + m + w_ - 0.05));
  e_.setLeft("ppTxtTotalMI", float(l + w_ - 0.03));
  e_.setWidth("ppRetDesclassificados", float(w_ - 0.01));
  e_.setWidth("ppTxtClassificados", float(w_));
}

// With one destination (or none) slot 1 widens so the header group keeps a readable width.
void DestinationColumns::applySingleColumn(double l, double m) {
  // Slot 1 widens from its reset width of 0.4271 to 0.5908. w_ is then read back from it, so every
  // MI position below uses the wider slot; for example, l = 0.1 puts ppRetMI at 0.6708.
  e_.setWidth("ppRet1", 0.5908f);
  e_.setWidth("ppTxtClassificados", 0.5908f);
  w_ = e_.width("ppRet1");
  e_.setLeft("ppRetMI", float(l + w_ - 0.02));
  e_.setLeft("ppTxtCabMI", float(l + w_ - 0.01));
  e_.setWidth("ppTxtCab1", float(w_ - 0.1));
  e_.setLeft("ppLnMI", float(l + m + w_ - 0.03));
  e_.setLeft("ppSumMI", float(l + w_ - 0.03));
  e_.setWidth("ppLineTotal", float(l + m + w_ - 0.06));
  e_.setLeft("ppTxtTotalMI", float(l + w_ - 0.03));
  e_.setWidth("ppRetDesclassificados", float(w_));
  e_.setWidth("ppTxtClassificados", float(w_));
  // ppLn1 is placed again because reset placed it against the narrower slot 1.
  e_.setLeft("ppLn1", float(e_.left("ppRet1") + e_.width("ppRet1") - 0.01));
  e_.setWidth("ppTxtTotal1", float(w_ - 0.1));
  e_.setWidth("ppSum1", float(w_ - 0.09));
}

}  // namespace vrexa::r211
