#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

// The suite's date-time scale: days since 30/12/1899, with the time of day as the fraction.
namespace vrexa::daytime {

// A date-time as the suite's database keeps it: a wall-clock reading with no time zone. It is
// held in UTC, where every day has its midnight and 24 hours: in local time the midnight of a
// daylight-saving start does not exist and that day lasts 23 hours. Qt::UTC, not a
// UTC time zone object: with a zone every value would carry its own allocation.
inline QDateTime wallClock(const QDate& day, const QTime& time = QTime(0, 0)) {
  return QDateTime(day, time, Qt::UTC);
}

// The wall-clock reading of a moment where it happened: SYSDATE, for one.
inline QDateTime wallClock(const QDateTime& moment) {
  return wallClock(moment.date(), moment.time());
}

inline QDate epoch() {
  return QDate(1899, 12, 30);
}

inline double fromDateTime(const QDateTime& dt) {
  const double days = static_cast<double>(epoch().daysTo(dt.date()));
  return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

inline double fromDate(const QDate& d) {
  return static_cast<double>(epoch().daysTo(d));
}

inline QDateTime toDateTime(double value) {
  const double whole = std::floor(value);
  const qint64 ms = std::llround((value - whole) * 86400000.0);
  QDateTime dt(epoch().addDays(static_cast<qint64>(whole)), QTime(0, 0));
  return dt.addMSecs(ms);
}

}  // namespace vrexa::daytime
