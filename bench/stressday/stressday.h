// Stress days for the benchmarks: the demo database's openings copied onto one day.
#pragma once

#include <QDate>
#include <QSqlDatabase>

#include "platform/standin/demo.h"

namespace vrexa::bench {

// A stress day: the openings of `copies` demo days of the main line (the latest ones, again
// from the latest when there are fewer days) copied onto `day`, each copy into its own set of
// chambers: a plant `copies` times the size with the same destinations. `first` numbers the
// copies apart from those of another stress day.
void addStressDay(QSqlDatabase& db, const standin::DemoSummary& demo, const QDate& day, int first,
                  int copies);

}  // namespace vrexa::bench
