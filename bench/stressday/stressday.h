// Stress days for the benchmarks: the demo database's openings copied onto one day.
#pragma once

#include <QDate>
#include <QSqlDatabase>

#include "platform/standin/demo.h"

namespace vrexa::data {
class Connection;
}

namespace vrexa::bench {

// The benchmarks' own user, granted `company`, with the role's password set.
void addBenchUser(QSqlDatabase& db, double company);
// That user's name, and the environment a command-line tool signs in as that user with.
QString benchUserName();
QStringList benchUserEnvironment();
// Opens `c` on the stand-in database at `path` as that user, with the role set after connecting.
void connectAsBenchUser(data::Connection& c, const QString& path);

// A stress day: the openings of `copies` demo days of the main line (the latest ones, again
// from the latest when there are fewer days) copied onto `day`, each copy into its own set of
// chambers: a plant `copies` times the size with the same destinations. `first` numbers the
// copies apart from those of another stress day.
void addStressDay(QSqlDatabase& db, const standin::DemoSummary& demo, const QDate& day, int first,
                  int copies);

}  // namespace vrexa::bench
