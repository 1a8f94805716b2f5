#pragma once

#include <QString>

namespace vrexa::report {
class Report;
}

namespace vrexa::r211 {

// What the destination-column rules need of the report's elements: positions and widths in
// inches, and visibility, by element name.
class ElementGeometry {
 public:
  virtual ~ElementGeometry() = default;
  virtual double left(const QString& name) const = 0;
  virtual double width(const QString& name) const = 0;
  virtual void setLeft(const QString& name, float inches) = 0;
  virtual void setWidth(const QString& name, float inches) = 0;
  virtual void setVisible(const QString& name, bool visible) = 0;
  virtual bool visible(const QString& name) const = 0;
};

// The elements of a report, by name: the engine keeps millimetres and takes inches.
class ReportGeometry : public ElementGeometry {
 public:
  explicit ReportGeometry(report::Report& r) : r_(r) {}
  double left(const QString& name) const override;
  double width(const QString& name) const override;
  void setLeft(const QString& name, float inches) override;
  void setWidth(const QString& name, float inches) override;
  void setVisible(const QString& name, bool visible) override;
  bool visible(const QString& name) const override;

 private:
  report::Report& r_;
};

// The six destination slots of the report and the domestic-market (MI) column behind them.
class DestinationColumns {
 public:
  static constexpr int kSlots = 6;

  explicit DestinationColumns(ElementGeometry& elements) : e_(elements) {}

  // Puts slot 1 back to its narrow design widths and hides every slot.
  void reset();
  // Shows slot `slot` (1-based) and adds its title box to the running width W.
  void showSlot(int slot);
  // Places the MI block and sizes the group header for the slots shown so far.
  void placeMarketColumn();

  double shownWidth() const { return w_; }

  // The name of a slot's element or row field: its prefix followed by the slot's digit
  // ("ppRet1", "TOTAL1").
  static QString slotName(const char* prefix, int slot) {
    return QString::fromLatin1(prefix) + QString::number(slot);
  }

 private:
  void applyMultiColumn(double l, double m);
  void applySingleColumn(double l, double m);

  ElementGeometry& e_;
  double w_ = 0;
};

}  // namespace vrexa::r211
