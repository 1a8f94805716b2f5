#pragma once

// Oracle's NUMBER is decimal: 0.1 + 0.2 is 0.3 there, ten times 0.1 is 1, 0.1 * 3 - 0.3 is 0.
// The stand-in keeps numbers as SQLite keeps them, 64-bit integers and doubles, and gives each
// result of + - * / the double nearest to the decimal result at 15 significant digits: the digits
// the stand-in shows and the digits a double holds for any decimal.
//
// Why 15 digits are enough: each operand is the double nearest to a decimal of at most 15
// significant digits (a literal, a stored NUMBER, an earlier result), so it is off by at most half
// a unit in its last binary place (2^-53 of itself). A sum or difference is then off its decimal
// result by at most 2^-53 of each operand and of itself, less than 0.45 of the 15th digit of the
// larger operand; a product or quotient by 3 * 2^-53 of itself, less than 0.34 of its own 15th
// digit. Rounding at that digit in decimal therefore lands on the exact decimal result whenever
// that result has at most 15 significant digits (a decimal of more digits, as 1/3, is cut at the
// 15th, as the stand-in shows it). The rounding itself is exact: the scaled value's own product
// error is kept by a fused multiply-add and added back before the last digit is chosen.
namespace vrexa::standin::decimal {

double sum(double a, double b);
double difference(double a, double b);
double product(double a, double b);
double quotient(double a, double b);  // b != 0

// `value` rounded, half away from zero, at the digit of 10^exponent: the nearest double to the
// decimal result. Digits from 10^1 up are not cut (a double there holds no more than the
// integer).
double roundedAt(double value, int exponent);

// The power of ten of the leading digit of |value| (0 for 0).
int leadingExponent(double value);

}  // namespace vrexa::standin::decimal
