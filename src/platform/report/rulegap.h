#pragma once

#include <QVector>

#include "platform/report/page.h"

namespace vrexa::report {

// The clear space a text keeps from a rule beside it: visible on paper and at the screen's
// zooms, small beside a column.
inline constexpr double kRuleGapMm = 0.4;

// Narrows the texts among `items[from…]` (one band as laid out on a page) so that none of them
// reaches within the gap of a vertical rule of the same band: a line, or the side of an outlined
// box, that runs beside the text. A text wider than what is left is then condensed into it as
// any text too wide for its box is, instead of being drawn over the rule.
void keepTextsClearOfRules(QVector<DrawItem>& items, qsizetype from);

}  // namespace vrexa::report
