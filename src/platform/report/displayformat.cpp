#include "platform/report/displayformat.h"

#include <QStringList>
#include <cmath>

namespace vrexa::report {
namespace {

// One section of a number mask, split into what is printed around the digits and how the
// digits are laid out.
struct NumberSection {
  QString prefix;
  QString suffix;
  int minIntegerDigits = 0;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouping = false;
};

bool isPlaceholder(QChar c) {
  return c == '0' || c == '#' || c == ',' || c == '.';
}

NumberSection parseSection(const QString& text) {
  NumberSection s;
  int first = 0;
  while (first < text.size() && !isPlaceholder(text[first])) ++first;
  int last = int(text.size()) - 1;
  while (last >= first && !isPlaceholder(text[last])) --last;
  s.prefix = text.left(first);
  s.suffix = text.mid(last + 1);
  bool afterPoint = false;
  for (int i = first; i <= last; ++i) {
    const QChar c = text[i];
    if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      s.grouping = true;
    } else if (afterPoint && (c == '0' || c == '#')) {
      ++s.maxDecimals;
      if (c == '0') s.minDecimals = s.maxDecimals;
    } else if (c == '0') {
      ++s.minIntegerDigits;
    }
  }
  return s;
}

QString groupDigits(const QString& digits, QChar separator) {
  QString out;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// The absolute value laid out by one section, without its prefix and suffix.
QString layDigits(double magnitude, const NumberSection& s, const QLocale& locale) {
  // Halves round away from zero, not to even.
  const double factor = std::pow(10.0, s.maxDecimals);
  QString fixed = QString::number(std::round(magnitude * factor) / factor, 'f', s.maxDecimals);
  QString integer = fixed.section('.', 0, 0);
  QString decimals = fixed.section('.', 1, 1);
  while (decimals.size() > s.minDecimals && decimals.endsWith('0')) decimals.chop(1);
  if (integer == "0" && s.minIntegerDigits == 0) integer.clear();
  while (integer.size() < s.minIntegerDigits) integer.prepend('0');
  if (s.grouping) integer = groupDigits(integer, locale.groupSeparator().at(0));
  if (decimals.isEmpty()) return integer;
  return integer + locale.decimalPoint() + decimals;
}

QString mapDateMask(const QString& mask) {
  QString out;
  bool afterHour = false;
  for (int i = 0; i < mask.size();) {
    const QChar c = mask[i].toLower();
    int run = 1;
    while (i + run < mask.size() && mask[i + run].toLower() == c) ++run;
    const QString token = mask.mid(i, run);
    if (c == 'd' || c == 'y' || c == 's') {
      out += token.toLower();
    } else if (c == 'm') {
      out += afterHour ? token.toLower() : token.toUpper();
    } else if (c == 'n') {
      out += QString(run, 'm');
    } else if (c == 'h') {
      out += QString(run, 'H');
    } else if (c.isLetter()) {
      out += '\'' + token + '\'';
    } else {
      out += token;
    }
    if (c == 'h')
      afterHour = true;
    else if (c == 'm' || c == 'n' || c.isLetter())
      afterHour = false;
    i += run;
  }
  return out;
}

}  // namespace

QString formatNumber(double value, const QString& mask, const QLocale& locale) {
  const QStringList sections = mask.split(';');
  const NumberSection positive = parseSection(sections.value(0));
  // Rounding decides the sign and the zero section, as the printed value is what counts.
  const double factor = std::pow(10.0, positive.maxDecimals);
  const double rounded = std::round(value * factor) / factor;
  if (rounded == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
    const NumberSection zero = parseSection(sections[2]);
    return zero.prefix + layDigits(0, zero, locale) + zero.suffix;
  }
  if (rounded < 0) {
    if (sections.size() > 1 && !sections[1].isEmpty()) {
      const NumberSection negative = parseSection(sections[1]);
      return negative.prefix + layDigits(-value, negative, locale) + negative.suffix;
    }
    return '-' + positive.prefix + layDigits(-value, positive, locale) + positive.suffix;
  }
  return positive.prefix + layDigits(std::fabs(value), positive, locale) + positive.suffix;
}

QString formatDateTime(const QDateTime& value, const QString& mask) {
  if (!value.isValid()) return QString("");
  return value.toString(mapDateMask(mask));
}

QString formatValue(const QVariant& value, const QString& mask, const QLocale& locale) {
  if (mask.isEmpty() || !value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::QDateTime:
      return formatDateTime(value.toDateTime(), mask);
    case QMetaType::QDate:
      return formatDateTime(value.toDate().startOfDay(), mask);
    case QMetaType::QString:
      return value.toString();
    default:
      return formatNumber(value.toDouble(), mask, locale);
  }
}

}  // namespace vrexa::report
