/*
 * Works out a band's printed height and lays out its visible elements as draw items and printed
 * values.
 */
#include "platform/report/band.h"

#include <algorithm>

#include "platform/report/rulegap.h"

namespace vrexa::report {

double Band::printHeightMm() const {
  // A dynamic band never prints shorter than heightMm: heightMm 10 with a visible element reaching
  // 14 gives 14.
  if (!dynamicHeight) return heightMm;
  double height = heightMm;
  for (const auto& element : elements_) {
    if (element->visible) height = std::max(height, element->rectMm().bottom());
  }
  return height;
}

void Band::layOut(const PrintContext& context, const QRectF& bandOnPage, QVector<DrawItem>* out,
                  QVector<PrintedValue>& values) const {
  // Marks where this band's items start, so the rule adjustment below touches only them.
  const qsizetype first = out ? out->size() : 0;
  values.reserve(values.size() + elements_.size());
  for (const auto& element : elements_) {
    if (!element->visible) continue;
    // Without out, only the printed values are gathered.
    if (out) element->layOut(context, bandOnPage, *out);
    if (auto value = element->printedValue(context)) values.append(std::move(*value));
  }
  if (out) keepTextsClearOfRules(*out, first);
}

}  // namespace vrexa::report
