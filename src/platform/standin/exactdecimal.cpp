#include "platform/standin/exactdecimal.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vrexa::standin {

namespace {

// Far beyond any number's exponent (Oracle's reach 10^126), and far from overflowing an int.
constexpr int kExponentLimit = 100000;

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

std::optional<ExactDecimal> ExactDecimal::parse(QStringView text) {
  text = text.trimmed();
  qsizetype i = 0;
  ExactDecimal d;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) d.negative_ = text[i++] == u'-';
  QByteArray mantissa;
  qsizetype point = -1;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      mantissa.append(char(text[i].unicode()));
    } else if (text[i] == u'.' && point < 0) {
      point = mantissa.size();
    } else {
      break;
    }
  }
  if (mantissa.isEmpty()) return std::nullopt;
  long long exponent = 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size() && isDigit(text[i]); ++i)
      exponent = std::min<long long>(exponent * 10 + (text[i].unicode() - '0'), kExponentLimit);
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  // 0.<mantissa> times 10^(digits before the point), then the leading zeros move into it.
  exponent += point < 0 ? mantissa.size() : point;
  qsizetype first = 0;
  while (first < mantissa.size() && mantissa[first] == '0') ++first;
  qsizetype last = mantissa.size();
  while (last > first && mantissa[last - 1] == '0') --last;
  d.digits_ = mantissa.mid(first, last - first);
  if (d.digits_.isEmpty()) return ExactDecimal();
  d.exponent_ = int(std::clamp<long long>(exponent - first, -kExponentLimit, kExponentLimit));
  return d;
}

ExactDecimal ExactDecimal::ofInteger(qint64 value) {
  return *parse(QString::number(value));
}

ExactDecimal ExactDecimal::ofDouble(double value) {
  if (std::isinf(value)) {
    ExactDecimal d;
    d.negative_ = value < 0;
    d.digits_ = "1";
    d.exponent_ = kExponentLimit;
    return d;
  }
  // A NaN is no SQLite value; it reads as zero rather than as no number.
  if (std::isnan(value)) return ExactDecimal();
  return *parse(QLocale::c().toString(value, 'g', 15));
}

QString ExactDecimal::text() const {
  if (digits_.isEmpty()) return QStringLiteral("0");
  QString out = negative_ ? QStringLiteral("-") : QString();
  const QString digits = QString::fromLatin1(digits_);
  if (exponent_ <= 0) return out + u'.' + QString(-exponent_, u'0') + digits;
  if (exponent_ >= digits.size()) return out + digits + QString(exponent_ - digits.size(), u'0');
  return out + digits.left(exponent_) + u'.' + digits.mid(exponent_);
}

int compare(const ExactDecimal& a, const ExactDecimal& b) {
  const auto sign = [](const ExactDecimal& d) {
    return d.digits_.isEmpty() ? 0 : d.negative_ ? -1 : 1;
  };
  if (sign(a) != sign(b)) return sign(a) < sign(b) ? -1 : 1;
  if (sign(a) == 0) return 0;
  int magnitude = 0;
  if (a.exponent_ != b.exponent_)
    magnitude = a.exponent_ < b.exponent_ ? -1 : 1;
  else if (a.digits_ != b.digits_)
    // Same power of ten: the digits compare as texts ("12" below "123", "19" above "123").
    magnitude = a.digits_ < b.digits_ ? -1 : 1;
  return sign(a) * magnitude;
}

}  // namespace vrexa::standin
