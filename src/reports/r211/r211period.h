#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "platform/data/fieldtypes.h"

namespace vrexa::data {
class Connection;
class Query;
}  // namespace vrexa::data

namespace vrexa::r211 {

// A destination as the report's columns name it.
struct R211Destination {
  QString sigla;
  double id = 0;
};

// One slaughter day of a period as the period's statements gave it: the day's report rows (the
// day's report statement's columns, then the day), its destinations in the order the day's
// columns take them, and each opening's sides per destination.
struct R211DayData {
  QDate day;
  QVector<QVector<QVariant>> rows;
  QVector<R211Destination> destinations;
  QHash<double, QHash<double, double>> cells;  // opening -> destination -> sides
};

// A table of the period summary: column titles with their display formats, the rows, and
// whether the last row is the totals row.
struct R211PeriodTable {
  QStringList titles;
  QStringList formats;
  QVector<QVector<QVariant>> rows;
  bool totalsRow = false;
};

// A production line over a span of slaughter days: one statement fetches every day at once (the
// counts of every opening and its sides per destination), whatever the number of days. The days
// come out as the single-day run fetches them, and the summary tables add them.
class R211Period {
 public:
  explicit R211Period(data::Connection& connection) : connection_(connection) {}

  void fetch(double productionLine, const QDate& from, const QDate& to);

  const QVector<data::FieldDef>& rowFields() const { return fields_; }
  // The days with at least one opening, in order.
  const QVector<R211DayData>& days() const { return days_; }
  // Every destination met in the period, by abbreviation.
  const QVector<R211Destination>& destinations() const { return destinations_; }

  // A row per day (the day, openings, enabled, pH- and maturation-rejected sides, their rates
  // over the enabled sides, the sides per destination, the domestic market) and the totals.
  R211PeriodTable daysTable() const;
  // A row per chamber over the period with the same counts and rates, the worst pH rate first.
  R211PeriodTable chambersTable() const;

 private:
  void readOpenings(data::Query& q, const std::function<int(const QString&)>& column);

  data::Connection& connection_;
  QVector<data::FieldDef> fields_;
  QVector<R211DayData> days_;
  QVector<R211Destination> destinations_;
};

}  // namespace vrexa::r211
