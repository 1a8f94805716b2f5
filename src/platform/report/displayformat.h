#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace vrexa::report {

// The display formats that report elements carry, written the way the suite writes them:
// number masks such as "#,0;-#,0" (sections positive;negative;zero, "0" and "#" digit places,
// "," for thousands grouping, "." for the decimal point) and date masks such as "dd/mm/yyyy"
// ("mm" is the month unless it follows an hour, "nn" the minutes).
// Grouping and decimal characters come from the locale given (the regional settings).
QString formatNumber(double value, const QString& mask, const QLocale& locale = QLocale());
QString formatDateTime(const QDateTime& value, const QString& mask);

// Applies a mask to a field value: dates take a date mask, numbers a number mask. An empty
// mask or a null value leaves the decision to the caller (returns a null QString).
QString formatValue(const QVariant& value, const QString& mask, const QLocale& locale = QLocale());

}  // namespace vrexa::report
