#pragma once

#include <QDate>
#include <QString>

namespace vrexa::session {

// The library's short date format: every date shown or read without a format of its own uses
// it, whatever the host's locale says. It is a fixed format rather than a change to the
// process-wide locale, which belongs to the host.
inline const QString kShortDateFormat = QStringLiteral("dd/MM/yyyy");

inline QString formatShortDate(const QDate& date) {
  return date.toString(kShortDateFormat);
}
inline QDate parseShortDate(const QString& text) {
  return QDate::fromString(text, kShortDateFormat);
}

}  // namespace vrexa::session
