#include "platform/standin/decimal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace vrexa::standin::decimal {

namespace {

// The significant digits a result keeps.
constexpr int kDigits = 15;

// 10^0 .. 10^22: each one a double of its own.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPowers = int(std::size(kPowers));

// Past 10^-22 the scale has no double of its own: the C library's correctly rounded printing
// and reading do the decimal rounding instead (slower, and only for values below 10^-8).
double roundedByText(double value, int places) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return std::strtod(text, nullptr);
}

}  // namespace

int leadingExponent(double value) {
  const double size = std::fabs(value);
  if (size == 0 || !std::isfinite(size)) return 0;
  // From the binary exponent b, without a logarithm (the costliest step otherwise): with
  // 2^b <= size < 2^(b+1), the decimal one is floor(b * log10(2)) or the next.
  const int binary = int((std::bit_cast<std::uint64_t>(size) >> 52) & 0x7ff) - 1023;
  if (binary < -1000) return int(std::floor(std::log10(size)));  // subnormal
  int e = int(std::floor(binary * 0.30102999566398120));
  const int next = e + 1;
  if (next >= 0 && next < kExactPowers) {
    if (size >= kPowers[next]) e = next;
  } else if (next < 0 && -next < kExactPowers) {
    if (size * kPowers[-next] >= 1) e = next;
  } else if (std::floor(std::log10(size)) >= next) {
    e = next;
  }
  return e;
}

double roundedAt(double value, int exponent) {
  if (exponent > 0 || value == 0 || !std::isfinite(value)) return value;
  const int places = -exponent;
  if (places >= kExactPowers) return roundedByText(value, places);
  const double scale = kPowers[places];
  const double scaled = value * scale;
  if (!(std::fabs(scaled) < 9007199254740992.0)) return value;  // 2^53: no fraction left to cut
  double whole = std::round(scaled);
  // The product's own rounding error (at most half a unit in its last place, under 0.125 below
  // 2^50) can only change the choice next to a half: there it is taken exactly (fused
  // multiply-add) and added back. scaled - whole is exact (Sterbenz).
  if (std::fabs(scaled) >= 1125899906842624.0 || std::fabs(scaled - whole) > 0.375) {
    const double rest = (scaled - whole) + std::fma(value, scale, -scaled);
    if (rest > 0.5 || (rest == 0.5 && whole >= 0))
      whole += 1;
    else if (rest < -0.5 || (rest == -0.5 && whole <= 0))
      whole -= 1;
  }
  return whole / scale;  // both exact: the division rounds once, to the nearest double
}

double sum(double a, double b) {
  const double larger = std::fmax(std::fabs(a), std::fabs(b));
  return roundedAt(a + b, leadingExponent(larger) - (kDigits - 1));
}

double difference(double a, double b) {
  return sum(a, -b);
}

double product(double a, double b) {
  const double p = a * b;
  return roundedAt(p, leadingExponent(p) - (kDigits - 1));
}

double quotient(double a, double b) {
  const double q = a / b;
  return roundedAt(q, leadingExponent(q) - (kDigits - 1));
}

}  // namespace vrexa::standin::decimal
