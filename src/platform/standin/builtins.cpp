// Oracle's arithmetic, date, text and conversion functions, as the stand-in's SQLite functions.
// Each answers what Oracle answers or fails with Oracle's message; none guesses.
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/decimal.h"
#include "platform/standin/formatmodel.h"
#include "platform/standin/functions.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/sqlvalues.h"
#include "platform/standin/standin.h"

namespace vrexa::standin::functions {

namespace {

using Args = sqlite3_value**;
using namespace values;

// Throws; every caller in this file reaches it only from inside a guarded body.
[[noreturn]] void fail(const QString& oracleMessage) {
  throw Error(oracleMessage);
}

// A date where Oracle's arithmetic takes only numbers.
[[noreturn]] void dateForNumber() {
  fail(oracleError(932).arg(QLatin1String("NUMBER"), QLatin1String("DATE")));
}

// Callers test this first, so any null argument makes the whole result null without any conversion
// being tried.
bool anyNull(int argc, Args argv) {
  for (int i = 0; i < argc; ++i)
    if (isNull(argv[i])) return true;
  return false;
}

void resultDate(sqlite3_context* ctx, const QDateTime& value) {
  resultText(ctx, dateText(value));
}

// Days become whole seconds, rounded to the nearest: 1.5 days is 129600 s, and 0.25 day is 21600
// s.
QDateTime addDays(const QDateTime& d, double days) {
  return d.addSecs(std::llround(days * 86400.0));
}

int wholeArg(sqlite3_value* v) {
  const double n = number(v);
  // Clamps beyond ±1e9 before the int cast so the cast cannot overflow, then truncates toward
  // zero: 2.9 gives 2, -2.9 gives -2, 5e12 gives 1000000000.
  return std::fabs(n) > 1e9 ? (n < 0 ? -1000000000 : 1000000000) : int(std::trunc(n));
}

// ---- arithmetic: numbers, and dates counted in days ------------------------------------------

// Two whole numbers as SQLite keeps them: their sum, difference, product and exact quotient stay
// whole numbers while they fit in 64 bits.
bool bothWhole(Args argv) {
  return sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
         sqlite3_value_type(argv[1]) == SQLITE_INTEGER;
}

constexpr sqlite3_int64 kMaxWhole = std::numeric_limits<sqlite3_int64>::max();
constexpr sqlite3_int64 kMinWhole = std::numeric_limits<sqlite3_int64>::min();

bool addFits(sqlite3_int64 a, sqlite3_int64 b) {
  // The bound is moved toward zero by b, so the test itself cannot overflow. For example, with b =
  // 1, a must be at most kMaxWhole - 1.
  return b >= 0 ? a <= kMaxWhole - b : a >= kMinWhole - b;
}

void fnAdd(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (bothWhole(argv)) {
      const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
      // An overflowing integer sum falls through to the double path and becomes a decimal-rounded
      // double.
      if (addFits(a, b)) return sqlite3_result_int64(ctx, a + b);
    }
    const auto a = date(argv[0]), b = date(argv[1]);
    // Two dates cannot be added (Oracle error 975). A date plus a number, in either order, moves
    // the date by that many days.
    if (a && b) fail(oracleError(975));
    if (a) return resultDate(ctx, addDays(*a, number(argv[1])));
    if (b) return resultDate(ctx, addDays(*b, number(argv[0])));
    resultNumber(ctx, decimal::sum(number(argv[0]), number(argv[1])));
  });
}

void fnSub(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (bothWhole(argv)) {
      const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
      // Negating kMinWhole would overflow, so that subtrahend skips the integer path.
      if (b != kMinWhole && addFits(a, -b)) return sqlite3_result_int64(ctx, a - b);
    }
    const auto a = date(argv[0]), b = date(argv[1]);
    // Date minus date is the gap in days, decimal-rounded: noon minus the midnight before is 43200
    // s, which gives 0.5. Date minus number moves the date back. Number minus date is refused.
    if (a && b) return resultNumber(ctx, decimal::quotient(double(b->secsTo(*a)), 86400.0));
    if (a) return resultDate(ctx, addDays(*a, -number(argv[1])));
    if (b) dateForNumber();
    resultNumber(ctx, decimal::difference(number(argv[0]), number(argv[1])));
  });
}

void fnMul(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (bothWhole(argv)) {
      // Factors below 2^31 cannot overflow 64 bits.
      const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
      constexpr sqlite3_int64 kSafe = sqlite3_int64(1) << 31;
      // Outside this range the product goes through decimal::product as a double, even when it
      // would have fit in 64 bits.
      if (a > -kSafe && a < kSafe && b > -kSafe && b < kSafe)
        return sqlite3_result_int64(ctx, a * b);
    }
    if (date(argv[0]) || date(argv[1])) dateForNumber();
    resultNumber(ctx, decimal::product(number(argv[0]), number(argv[1])));
  });
}

void fnDiv(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (bothWhole(argv)) {
      const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
      // Only exact quotients stay integers: 7 / 2 falls through and gives 3.5. kMinWhole / -1 is
      // excluded because it overflows, and a zero divisor goes on to the error below.
      if (b != 0 && !(a == kMinWhole && b == -1) && a % b == 0)
        return sqlite3_result_int64(ctx, a / b);
    }
    if (date(argv[0]) || date(argv[1])) dateForNumber();
    const double divisor = number(argv[1]);
    // A zero divisor gives Oracle error 1476 whether the operands were integers or doubles.
    if (divisor == 0) fail(oracleError(1476));
    resultNumber(ctx, decimal::quotient(number(argv[0]), divisor));
  });
}

// Oracle's MOD: m - n * TRUNC(m / n), so the sign of m; MOD(m, 0) is m.
void fnMod(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (bothWhole(argv)) {
      const sqlite3_int64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
      // C++'s % truncates toward zero, so the result takes the sign of a as Oracle's does: MOD(-7,
      // 3) is -1. b == -1 is answered directly, which also keeps kMinWhole % -1 from being
      // evaluated.
      if (b == 0) return sqlite3_result_int64(ctx, a);
      if (b == -1) return sqlite3_result_int64(ctx, 0);
      return sqlite3_result_int64(ctx, a % b);
    }
    const double m = number(argv[0]), n = number(argv[1]);
    if (n == 0) return resultNumber(ctx, m);
    // Example: MOD(5.5, 2) has quotient 2.75, truncated to 2, so the result is 5.5 - 4 = 1.5.
    const double times = std::trunc(decimal::quotient(m, n));
    // Past 15 digits of quotient its whole part is no longer known; the binary remainder is.
    if (std::fabs(times) >= 1e15) return resultNumber(ctx, std::fmod(m, n));
    resultNumber(ctx, decimal::difference(m, decimal::product(n, times)));
  });
}

// ---- SUM and AVG: Oracle's decimal results -------------------------------------------------

// Whole numbers add up as whole numbers while they fit; from the first fraction (or an
// overflow) on, each step is a decimal sum, so ten times 0.1 is 1 as on Oracle.
struct Total {
  // Counts non-null values only, so AVG divides by the values actually added.
  sqlite3_int64 count = 0;
  // The running integer total; it is meaningful only while inDecimal is false.
  sqlite3_int64 whole = 0;
  double value = 0;
  bool inDecimal = false;  // value holds the total
};

void totalStep(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return;
    // SQLite zero-fills this memory on first allocation, which matches Total's defaults, and hands
    // the same block to each step of one group.
    auto* t = static_cast<Total*>(sqlite3_aggregate_context(ctx, sizeof(Total)));
    if (!t) return sqlite3_result_error_nomem(ctx);
    // Once the total has switched to decimal, integers also go through decimal::sum; the switch
    // happens at most once per group.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && !t->inDecimal) {
      const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
      if (addFits(t->whole, v)) {
        t->whole += v;
        ++t->count;
        return;
      }
    }
    if (date(argv[0])) dateForNumber();
    const double v = number(argv[0]);
    if (!t->inDecimal) {
      // The integer total so far is carried into the double once, at the switch.
      t->value = double(t->whole);
      t->inDecimal = true;
    }
    t->value = decimal::sum(t->value, v);
    ++t->count;
  });
}

const Total* totalOf(sqlite3_context* ctx) {
  const auto* t = static_cast<const Total*>(sqlite3_aggregate_context(ctx, 0));
  // No context (no rows reached a step) or a count of 0 (only nulls) makes SUM and AVG return
  // null.
  return t && t->count > 0 ? t : nullptr;
}

void sumFinal(sqlite3_context* ctx) {
  guarded(ctx, [&] {
    const Total* t = totalOf(ctx);
    if (!t) return sqlite3_result_null(ctx);
    if (!t->inDecimal) return sqlite3_result_int64(ctx, t->whole);
    resultNumber(ctx, t->value);
  });
}

void avgFinal(sqlite3_context* ctx) {
  guarded(ctx, [&] {
    const Total* t = totalOf(ctx);
    if (!t) return sqlite3_result_null(ctx);
    // AVG of 2 and 4 stays the integer 3. AVG of 1 and 2 goes to the decimal quotient and gives
    // 1.5.
    if (!t->inDecimal && t->whole % t->count == 0)
      return sqlite3_result_int64(ctx, t->whole / t->count);
    const double total = t->inDecimal ? t->value : double(t->whole);
    resultNumber(ctx, decimal::quotient(total, double(t->count)));
  });
}

// ---- TRUNC and ROUND of dates and numbers --------------------------------------------------

enum class Unit { Year, Month, Day, Hour, Minute };

Unit dateUnit(int argc, Args argv) {
  // A one-argument TRUNC or ROUND of a date works on the day.
  if (argc < 2) return Unit::Day;
  const QString f = text(argv[1]).trimmed().toUpper();
  if (f == u"DD" || f == u"DDD" || f == u"J") return Unit::Day;
  if (f == u"MM" || f == u"MON" || f == u"MONTH") return Unit::Month;
  if (f == u"YYYY" || f == u"YYY" || f == u"YY" || f == u"Y" || f == u"YEAR") return Unit::Year;
  if (f == u"HH" || f == u"HH12" || f == u"HH24") return Unit::Hour;
  if (f == u"MI") return Unit::Minute;
  // Any other model text is refused rather than approximated.
  throw Error(
      QStringLiteral("Elemento de formato não suportado pelo banco de dados local: %1").arg(f));
}

QDateTime truncated(const QDateTime& d, Unit unit) {
  const QDate day = d.date();
  const QTime t = d.time();
  switch (unit) {
    case Unit::Year:
      // Each case builds a new wall-clock time that drops every unit below the chosen one. The
      // final return is reached only for a value outside the enum.
      return daytime::wallClock(QDate(day.year(), 1, 1));
    case Unit::Month:
      return daytime::wallClock(QDate(day.year(), day.month(), 1));
    case Unit::Day:
      return daytime::wallClock(day);
    case Unit::Hour:
      return daytime::wallClock(day, QTime(t.hour(), 0));
    case Unit::Minute:
      return daytime::wallClock(day, QTime(t.hour(), t.minute()));
  }
  return d;
}

// Oracle rounds a date up from the middle of the unit: noon, the 16th, July, half past.
QDateTime rounded(const QDateTime& d, Unit unit) {
  const QDateTime start = truncated(d, unit);
  bool up = false;
  switch (unit) {
    case Unit::Year:
      // Example: a day in July rounds up to the following 1 January, and a day in June rounds back
      // to 1 January of the same year.
      up = d.date().month() >= 7;
      return up ? start.addYears(1) : start;
    case Unit::Month:
      up = d.date().day() >= 16;
      return up ? start.addMonths(1) : start;
    case Unit::Day:
      up = d.time().hour() >= 12;
      return up ? start.addDays(1) : start;
    case Unit::Hour:
      up = d.time().minute() >= 30;
      return up ? start.addSecs(3600) : start;
    case Unit::Minute:
      up = d.time().second() >= 30;
      return up ? start.addSecs(60) : start;
  }
  return start;
}

template <bool Round>
void fnTruncRound(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Only a date takes a format model in argument 2; any other value is a number, with its places
    // in argument 2 (default 0).
    if (const auto d = date(argv[0])) {
      const Unit unit = dateUnit(argc, argv);
      return resultDate(ctx, Round ? rounded(*d, unit) : truncated(*d, unit));
    }
    const int places = argc > 1 ? wholeArg(argv[1]) : 0;
    const double value = number(argv[0]);
    // A double holds no decimal past the 15th: there is nothing there to cut.
    if (places > 15) return resultNumber(ctx, value);
    // ROUND(2.345, 2) is scaled by 10^2, rounded half away from zero to 235, and scaled back by
    // 10^-2 to 2.35. Negative places work left of the point: ROUND(1250, -2) gives 1300.
    const double scaled = formatmodel::decimalScaled(value, places);
    const double cut = Round ? std::round(scaled) : std::trunc(scaled);
    resultNumber(ctx, formatmodel::timesPowerOfTen(cut, -places));
  });
}

// ---- text ----------------------------------------------------------------------------------

void fnCoalesce(sqlite3_context* ctx, int argc, Args argv) {
  // Returns the first non-null argument as it is, keeping its SQLite type, or null when all
  // arguments are null.
  for (int i = 0; i < argc; ++i)
    if (!isNull(argv[i])) return sqlite3_result_value(ctx, argv[i]);
  sqlite3_result_null(ctx);
}

void fnSubstr(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = oracleText(argv[0]);
    qsizetype from = wholeArg(argv[1]);
    // Oracle positions: 0 counts as 1, and negatives count from the end, so SUBSTR('abcde', -2)
    // starts at 4 and gives 'de'. A start outside the text, or a length below 1, gives null.
    if (from == 0) from = 1;
    if (from < 0) from += s.size() + 1;
    if (from < 1 || from > s.size()) return sqlite3_result_null(ctx);
    // Without a length the rest of the text is taken; mid clips any length that runs past the end.
    const qsizetype length = argc > 2 ? wholeArg(argv[2]) : s.size();
    if (length < 1) return sqlite3_result_null(ctx);
    resultText(ctx, s.mid(from - 1, length));
  });
}

void fnInstr(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = oracleText(argv[0]), part = oracleText(argv[1]);
    const int from = argc > 2 ? wholeArg(argv[2]) : 1;
    const int occurrence = argc > 3 ? wholeArg(argv[3]) : 1;
    if (occurrence < 1) throw Error(oracleError(1428).arg(occurrence));
    // A start of 0 never matches, and neither does a negative start that reaches back before the
    // first character.
    if (from == 0 || s.size() + from < 0) return sqlite3_result_int(ctx, 0);
    // at begins one step before the first index to search, because each turn of the loop moves one
    // step on. Example: INSTR('banana', 'a', 1, 2) searches from index 0 (finds 1), then from 2
    // (finds 3), and returns 4.
    qsizetype at = from > 0 ? from - 2 : s.size() + from + 1;
    for (int k = 0; k < occurrence; ++k) {
      at = from > 0 ? s.indexOf(part, at + 1) : s.lastIndexOf(part, at - 1);
      if (at < 0) return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int64(ctx, at + 1);
  });
}

template <bool Left>
void fnPad(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = oracleText(argv[0]);
    const qsizetype length = wholeArg(argv[1]);
    const QString pad = argc > 2 ? oracleText(argv[2]) : QStringLiteral(" ");
    // Lengths below 1 give null. Text already long enough is cut to the length, on the right for
    // both LPAD and RPAD.
    if (length < 1) return sqlite3_result_null(ctx);
    if (s.size() >= length) return resultText(ctx, s.left(length));
    QString fill;
    while (fill.size() < length - s.size()) fill += pad;
    // The pad is repeated past the gap and then cut to fit: LPAD('7', 4, 'ab') fills 'abab', cuts
    // it to 'aba', and gives 'aba7'.
    fill.truncate(length - s.size());
    resultText(ctx, Left ? fill + s : s + fill);
  });
}

template <bool Upper>
void fnCase(sqlite3_context* ctx, int argc, Args argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString s = oracleText(argv[0]);
  resultText(ctx, Upper ? s.toUpper() : s.toLower());
}

// ---- conversions ---------------------------------------------------------------------------

void fnToChar(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    // A date with no model comes back as its stored text; a date with a model goes through
    // formatDate.
    if (const auto d = date(argv[0]))
      return resultText(ctx, argc > 1 ? formatmodel::formatDate(*d, text(argv[1])) : text(argv[0]));
    if (argc < 2) return resultText(ctx, oracleText(argv[0]));
    resultText(ctx, formatmodel::formatNumber(number(argv[0]), text(argv[1])));
  });
}

void fnToDate(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(ctx);
    const QString t = oracleText(argv[0]).trimmed();
    // With a model, the model decides. Without one, three models are tried in order and the first
    // that parses wins; if none parses, the result is Oracle error 1861.
    if (argc > 1) return resultDate(ctx, formatmodel::parseDate(t, text(argv[1])));
    // Without a model: the stand-in's own date text, or the suite's short date.
    for (const char* model : {"YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD", "DD/MM/YYYY"}) {
      try {
        return resultDate(ctx, formatmodel::parseDate(t, QLatin1String(model)));
      } catch (const Error&) {
      }
    }
    fail(oracleError(1861));
  });
}

void fnToNumber(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // Values already numeric, or calls without a model, convert directly, and any model given is
    // ignored.
    if (argc < 2 || isNumeric(argv[0])) return resultNumber(ctx, number(argv[0]));
    resultNumber(ctx, formatmodel::parseNumber(text(argv[0]), text(argv[1])));
  });
}

// ROWNUM < n and ROWNUM <= n as a row count for LIMIT.
void fnRownumLimit(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_int(ctx, 0);
    const double n = number(argv[0]);
    // A nonzero second argument picks the strict bound. ROWNUM < 5.5 allows ceil(5.5) - 1 = 5
    // rows, ROWNUM <= 5.5 allows floor(5.5) = 5, and ROWNUM < 1 allows 0. A null bound allows
    // none, and the clamp keeps negative bounds at 0.
    const double rows = sqlite3_value_int(argv[1]) ? std::ceil(n) - 1 : std::floor(n);
    sqlite3_result_int64(ctx, sqlite3_int64(std::clamp(rows, 0.0, 9e15)));
  });
}

// The stand-in's arithmetic and its ROWNUM bound: what the printer writes for operators.
constexpr SqlFunction kHelpers[] = {
    {"VX_ADD", 2, fnAdd},
    {"VX_SUB", 2, fnSub},
    {"VX_MUL", 2, fnMul},
    {"VX_DIV", 2, fnDiv},
    {"VX_ROWNUM_LIMIT", 2, fnRownumLimit},
};

// Aggregates give a null scalar plus a step and a final. registerBuiltIns finds each entry by the
// name in the front end's function table, so a name here must match that table.
constexpr Implementation kImplementations[] = {
    {"VX_MOD", fnMod},
    {"VX_TRUNC", fnTruncRound<false>},
    {"VX_ROUND", fnTruncRound<true>},
    {"VX_COALESCE", fnCoalesce},
    {"VX_SUBSTR", fnSubstr},
    {"VX_INSTR", fnInstr},
    {"VX_LPAD", fnPad<true>},
    {"VX_RPAD", fnPad<false>},
    {"VX_UPPER", fnCase<true>},
    {"VX_LOWER", fnCase<false>},
    {"VX_TO_CHAR", fnToChar},
    {"VX_TO_DATE", fnToDate},
    {"VX_TO_NUMBER", fnToNumber},
    {"VX_SUM", nullptr, totalStep, sumFinal},
    {"VX_AVG", nullptr, totalStep, avgFinal},
};

}  // namespace

void registerOracleBuiltIns(sqlite3* db) {
  // Marks each function as UTF-8, as giving the same result for the same arguments so SQLite may
  // factor out repeated calls, and as usable from the schema's views, triggers and indexes.
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  for (const SqlFunction& f : kHelpers)
    if (sqlite3_create_function_v2(db, f.name, f.args, kPure, nullptr, f.fn, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      detail::throwSqlite(db);
  // Helpers first, then the table-driven built-ins, then the remaining functions and types. A
  // failed registration throws and stops the rest.
  registerBuiltIns(db);
  registerOracleFunctions(db);
  registerStoredTypes(db);
}

// builtinregistry.cpp reads this list to find the implementation behind each table entry.
std::span<const Implementation> formatImplementations() {
  return kImplementations;
}

}  // namespace vrexa::standin::functions
