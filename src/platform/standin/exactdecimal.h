#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

namespace vrexa::standin {

// A decimal number with every digit it was written with. The stand-in computes with doubles
// (15 significant digits); a literal of more digits is kept in this form where it is only shown
// or compared, so that those digits are not lost in silence.
class ExactDecimal {
 public:
  // Oracle's number text: blanks around it, a sign, digits with at most one point and an
  // exponent ('05', ' -1.50 ', '.5', '1e2'). Nothing when the text is no number.
  static std::optional<ExactDecimal> parse(QStringView text);
  static ExactDecimal ofInteger(qint64 value);
  // A double as the stand-in reads it: its value at 15 significant digits.
  static ExactDecimal ofDouble(double value);

  int significantDigits() const { return int(digits_.size()); }
  // As Oracle writes a number in text: no exponent, no "0" before the point, no trailing zeros.
  QString text() const;

  // -1, 0 or 1, as a is below, equal to or above b.
  friend int compare(const ExactDecimal& a, const ExactDecimal& b);

 private:
  bool negative_ = false;
  QByteArray digits_;  // no leading or trailing zeros; empty for zero
  int exponent_ = 0;   // the value is 0.<digits> times 10^exponent
};

}  // namespace vrexa::standin
