#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace vrexa {

// The library's short date format: every date shown or read without a format of its own uses
// it, whatever the host's locale says. It is a fixed format rather than a change to the
// process-wide locale, which belongs to the host.
inline const QString kShortDateFormat = QStringLiteral("dd/MM/yyyy");
inline const QString kShortDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Where each field of a short date stands in its text, for editors that take it digit by digit.
struct ShortDateField {
  int first;
  int length;
  constexpr int end() const { return first + length; }
};
inline constexpr ShortDateField kShortDateDay{0, 2}, kShortDateMonth{3, 2}, kShortDateYear{6, 4};
// Such an editor's input mask: the format's digits, with "_" where none is typed yet.
inline const QString kShortDateInputMask = QStringLiteral("00/00/0000;_");

inline QString formatShortDate(const QDate& date) {
  return date.toString(kShortDateFormat);
}
inline QDate parseShortDate(const QString& text) {
  return QDate::fromString(text, kShortDateFormat);
}

// The dates a user may give, typed in a form or on a command line: a year far from today is a
// slip of the keyboard, not a slaughter day.
inline const QDate kFirstAcceptedDate{1900, 1, 1};
inline const QDate kLastAcceptedDate{2199, 12, 31};

// The date a complete short date names when it exists and is accepted; otherwise none.
inline QDate acceptedDate(const QString& text) {
  const QDate date = parseShortDate(text);
  const bool inRange = date.isValid() && date >= kFirstAcceptedDate && date <= kLastAcceptedDate;
  return inRange ? date : QDate();
}

// A value of a date column as text: the date alone at midnight, else with the time of day.
inline QString formatShortDateTime(const QDateTime& value) {
  return value.time() == QTime(0, 0) ? value.toString(kShortDateFormat)
                                     : value.toString(kShortDateTimeFormat);
}

}  // namespace vrexa
