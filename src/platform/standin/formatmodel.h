#pragma once

#include <QDateTime>
#include <QString>

// Oracle's format models for TO_CHAR, TO_DATE and TO_NUMBER: the common elements the suite's
// statements use. An element outside them is an error that names it, never a guess. Failures
// throw vrexa::Error with Oracle's message. Internal to the stand-in.
namespace vrexa::standin::formatmodel {

// Date elements: DD MM YYYY YY HH24 HH12 HH MI SS, FM (no leading zeros), punctuation and
// "quoted text".
QString formatDate(const QDateTime& value, const QString& model);
// Reads `text` by the model; a missing year or month is the current one, a missing day the 1st.
QDateTime parseDate(const QString& text, const QString& model);

// Number elements: 9 0 , . and a leading FM.
QString formatNumber(double value, const QString& model);
double parseNumber(const QString& text, const QString& model);

// `value` * 10^places, for ROUND, TRUNC and TO_CHAR to cut at the decimal the user wrote: 2.675
// is 2.67499999999999982 in binary and its * 100 is 267.49999999999997. The product is moved two
// units in its last place away from zero, more than the binary error of a decimal of 15 digits
// and less than half of its last digit. From 10^15 up the double holds no fraction to cut.
double decimalScaled(double value, int places);

// `value` * 10^exponent, a division by 10^-exponent for a negative one: 10^-n has no double of
// its own, and the 64-bit MinGW pow() misses even the nearest one (0.010000000000000002 for
// 10^-2, so ROUND(1234.5678, -2) gave 1199.9999999999998).
double timesPowerOfTen(double value, int exponent);

}  // namespace vrexa::standin::formatmodel
