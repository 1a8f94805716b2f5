#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/element.h"

namespace vrexa::report {

class Band {
 public:
  Band(BandKind kind) : kind_(kind) {}

  BandKind kind() const { return kind_; }
  QString name;
  double heightMm = 0;
  // A band of dynamic height grows to hold its lowest visible element.
  bool dynamicHeight = false;
  // Runs just before the band is laid out; for the detail band, with the pipeline on the row
  // about to print, so the handler may still change that row.
  std::function<void()> beforePrint;

  template <class T>
  T& add(QString elementName) {
    auto element = std::make_unique<T>(std::move(elementName));
    T& ref = *element;
    elements_.push_back(std::move(element));
    return ref;
  }
  // In drawing order: later elements are drawn over earlier ones.
  const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

  double printHeightMm() const;
  // Adds what the band draws to `out`, when given, and the values its text elements print to
  // `values`.
  void layOut(const PrintContext& context, const QRectF& bandOnPage, QVector<DrawItem>* out,
              QVector<PrintedValue>& values) const;

 private:
  BandKind kind_;
  std::vector<std::unique_ptr<Element>> elements_;
};

}  // namespace vrexa::report
