#include "platform/standin/decimal.h"

#include <cmath>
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
  int e = int(std::floor(std::log10(size)));
  // log10 may miss by one next to a power of ten; the exact powers settle it.
  if (e >= 0 && e + 1 < kExactPowers) {
    if (size < kPowers[e])
      --e;
    else if (size >= kPowers[e + 1])
      ++e;
  } else if (e < 0 && -e < kExactPowers) {
    if (size * kPowers[-e] < 1)
      --e;
    else if (-e - 1 >= 0 && size * kPowers[-e - 1] >= 1)
      ++e;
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
  const double error = std::fma(value, scale, -scaled);         // scaled + error is exact
  double whole = std::round(scaled);
  const double rest = (scaled - whole) + error;  // scaled - whole is exact (Sterbenz)
  if (rest > 0.5 || (rest == 0.5 && whole >= 0))
    whole += 1;
  else if (rest < -0.5 || (rest == -0.5 && whole <= 0))
    whole -= 1;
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
