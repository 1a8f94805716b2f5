// Oracle's functions on numbers, text and dates, its LIKE, and the raising of a statement's error,
// as the stand-in's SQLite functions. Each gives Oracle's result and Oracle's NULL: the empty
// text is NULL, as on Oracle.
#include <QDate>
#include <QList>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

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

[[noreturn]] void fail(const QString& oracleMessage) {
  throw Error(oracleMessage);
}

bool anyNull(int argc, Args argv) {
  for (int i = 0; i < argc; ++i)
    if (isNull(argv[i])) return true;
  return false;
}

// Oracle's name of a value's type, for ORA-00932.
const char* typeName(sqlite3_value* v) {
  if (isNumeric(v)) return "NUMBER";
  if (date(v)) return "DATE";
  return "CHAR";
}

[[noreturn]] void inconsistent(const char* expected, sqlite3_value* got) {
  fail(oracleError(932).arg(QLatin1String(expected), QLatin1String(typeName(got))));
}

// A numeric argument: a number, or a text that reads as one (Oracle converts it); a date is
// refused as Oracle refuses it.
double numeric(sqlite3_value* v) {
  if (!isNumeric(v) && date(v)) inconsistent("NUMBER", v);
  return number(v);
}

// A date argument: a stored date, or a text in one of the forms TO_DATE reads without a model.
QDateTime dateArg(sqlite3_value* v) {
  if (const auto d = date(v)) return *d;
  if (isNumeric(v)) inconsistent("DATE", v);
  const QString t = text(v).trimmed();
  for (const char* model : {"YYYY-MM-DD HH24:MI:SS", "YYYY-MM-DD", "DD/MM/YYYY"}) {
    try {
      return formatmodel::parseDate(t, QLatin1String(model));
    } catch (const Error&) {
    }
  }
  fail(oracleError(1861));
}

void resultDate(sqlite3_context* ctx, const QDateTime& value) {
  if (value.date().year() < 1 || value.date().year() > 9999) fail(oracleError(1841));
  resultText(ctx, dateText(value));
}

// A whole-number argument, cut toward zero as Oracle cuts it, held within ±10^9.
int wholeArg(sqlite3_value* v) {
  const double n = numeric(v);
  return std::fabs(n) > 1e9 ? (n < 0 ? -1000000000 : 1000000000) : int(std::trunc(n));
}

// Text compares as Oracle's VARCHAR2 does with the binary sort: byte by byte of its UTF-8, the
// order SQLite's own comparison gives too.
int compareText(const QByteArray& a, const QByteArray& b) {
  return a.compare(b);
}

QByteArray utf8Of(sqlite3_value* v) {
  return oracleText(v).toUtf8();
}

// ---- numbers ---------------------------------------------------------------------------------

void fnNullif(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (isNull(argv[1])) return sqlite3_result_value(ctx, argv[0]);
    const bool n0 = isNumeric(argv[0]), n1 = isNumeric(argv[1]);
    // Oracle converts between numeric types only; a number and a text are an error there.
    if (n0 != n1) inconsistent(typeName(argv[0]), argv[1]);
    const bool same = n0 ? sqlite3_value_double(argv[0]) == sqlite3_value_double(argv[1])
                         : utf8Of(argv[0]) == utf8Of(argv[1]);
    if (same) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, argv[0]);
  });
}

template <typename Whole, typename Real>
void numberFunction(sqlite3_context* ctx, sqlite3_value* v, Whole whole, Real real) {
  guarded(ctx, [&] {
    if (isNull(v)) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
      const sqlite3_int64 i = sqlite3_value_int64(v);
      if (i != std::numeric_limits<sqlite3_int64>::min())
        return sqlite3_result_int64(ctx, whole(i));
    }
    resultNumber(ctx, real(numeric(v)));
  });
}

void fnAbs(sqlite3_context* ctx, int, Args argv) {
  numberFunction(
      ctx, argv[0], [](sqlite3_int64 i) { return i < 0 ? -i : i; },
      [](double d) { return std::fabs(d); });
}

void fnSign(sqlite3_context* ctx, int, Args argv) {
  numberFunction(
      ctx, argv[0], [](sqlite3_int64 i) -> sqlite3_int64 { return (i > 0) - (i < 0); },
      [](double d) -> double { return (d > 0) - (d < 0); });
}

void fnCeil(sqlite3_context* ctx, int, Args argv) {
  numberFunction(
      ctx, argv[0], [](sqlite3_int64 i) { return i; }, [](double d) { return std::ceil(d); });
}

void fnFloor(sqlite3_context* ctx, int, Args argv) {
  numberFunction(
      ctx, argv[0], [](sqlite3_int64 i) { return i; }, [](double d) { return std::floor(d); });
}

// GREATEST and LEAST: any NULL gives NULL; every argument is compared as the first one's type
// (numbers as numbers, a text that is no number being ORA-01722; anything else as text), and
// the result has that type.
template <bool Greatest>
void fnExtreme(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (argc < 1) fail(oracleError(938));
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) {
      int best = 0;
      double bestValue = sqlite3_value_double(argv[0]);
      for (int i = 1; i < argc; ++i) {
        const double v = numeric(argv[i]);
        if (Greatest ? v > bestValue : v < bestValue) best = i, bestValue = v;
      }
      if (isNumeric(argv[best])) return sqlite3_result_value(ctx, argv[best]);
      return resultNumber(ctx, bestValue);
    }
    QByteArray bestText = utf8Of(argv[0]);
    for (int i = 1; i < argc; ++i) {
      QByteArray t = utf8Of(argv[i]);
      const int c = compareText(t, bestText);
      if (Greatest ? c > 0 : c < 0) bestText = std::move(t);
    }
    sqlite3_result_text(ctx, bestText.constData(), int(bestText.size()), SQLITE_TRANSIENT);
  });
}

// ---- text ------------------------------------------------------------------------------------

// The characters of a text (code points, so a letter outside the basic plane counts once).
QList<uint> charactersOf(sqlite3_value* v) {
  return oracleText(v).toUcs4();
}

void resultCharacters(sqlite3_context* ctx, const QList<uint>& characters) {
  resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                                    characters.size()));
}

void fnLength(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, charactersOf(argv[0]).size());
  });
}

// REPLACE(s, a[, b]): every a in s becomes b; a NULL a leaves s, a NULL b removes every a.
void fnReplace(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    QString s = oracleText(argv[0]);
    if (isNull(argv[1])) return resultText(ctx, s);
    const QString by = argc > 2 && !isNull(argv[2]) ? oracleText(argv[2]) : QString();
    resultText(ctx, s.replace(oracleText(argv[1]), by));
  });
}

// LTRIM and RTRIM: the characters of the set (a blank without one) are taken off that end.
template <bool Left>
void fnTrimSet(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QList<uint> s = charactersOf(argv[0]);
    const QList<uint> set = argc > 1 ? charactersOf(argv[1]) : QList<uint>{uint(' ')};
    qsizetype begin = 0, end = s.size();
    if (Left)
      while (begin < end && set.contains(s[begin])) ++begin;
    else
      while (end > begin && set.contains(s[end - 1])) --end;
    resultCharacters(ctx, s.mid(begin, end - begin));
  });
}

// ---- dates -----------------------------------------------------------------------------------

bool isLastDay(const QDate& d) {
  return d.day() == d.daysInMonth();
}

// ADD_MONTHS: the same day n months on, the time kept; the last day of a month, or a day the
// new month does not have, gives the new month's last day.
void fnAddMonths(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QDateTime d = dateArg(argv[0]);
    const int months = wholeArg(argv[1]);
    if (std::abs(months) > 12 * 20000) fail(oracleError(1841));
    const QDate first = QDate(d.date().year(), d.date().month(), 1).addMonths(months);
    const int day =
        isLastDay(d.date()) ? first.daysInMonth() : std::min(d.date().day(), first.daysInMonth());
    resultDate(ctx, daytime::wallClock(QDate(first.year(), first.month(), day), d.time()));
  });
}

void fnLastDay(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const QDateTime d = dateArg(argv[0]);
    const QDate day = d.date();
    resultDate(ctx,
               daytime::wallClock(QDate(day.year(), day.month(), day.daysInMonth()), d.time()));
  });
}

// MONTHS_BETWEEN(d1, d2): whole months when both are the same day of the month or both the
// last day of theirs; otherwise the rest in months of 31 days, the time of day counted.
void fnMonthsBetween(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QDateTime a = dateArg(argv[0]), b = dateArg(argv[1]);
    const QDate da = a.date(), db = b.date();
    const int months = (da.year() - db.year()) * 12 + (da.month() - db.month());
    if (da.day() == db.day() || (isLastDay(da) && isLastDay(db)))
      return sqlite3_result_int64(ctx, months);
    const double seconds =
        (da.day() - db.day()) * 86400.0 +
        (a.time().msecsSinceStartOfDay() - b.time().msecsSinceStartOfDay()) / 1000;
    resultNumber(ctx, decimal::sum(months, decimal::quotient(seconds, 31 * 86400.0)));
  });
}

// EXTRACT(YEAR|MONTH|DAY FROM d). Oracle refuses the time fields on a DATE.
void fnExtract(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    const QString field = text(argv[0]).trimmed().toUpper();
    const bool known = field == u"YEAR" || field == u"MONTH" || field == u"DAY";
    if (field == u"HOUR" || field == u"MINUTE" || field == u"SECOND") fail(oracleError(30076));
    if (!known)
      fail(QStringLiteral("Construção não suportada pelo banco de dados local: EXTRACT(%1 FROM …)")
               .arg(field));
    if (isNull(argv[1])) return sqlite3_result_null(ctx);
    const QDate d = dateArg(argv[1]).date();
    sqlite3_result_int(ctx, field == u"YEAR" ? d.year() : field == u"MONTH" ? d.month() : d.day());
  });
}

// ---- LIKE ------------------------------------------------------------------------------------

// A LIKE pattern read once per statement: characters, and the two wildcards.
constexpr int kAnyOne = -1;   // _
constexpr int kAnyMany = -2;  // %

std::vector<int> compilePattern(const QList<uint>& pattern, const std::optional<uint>& escape) {
  std::vector<int> out;
  out.reserve(pattern.size());
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const uint c = pattern[i];
    if (escape && c == *escape) {
      if (i + 1 == pattern.size() ||
          (pattern[i + 1] != u'%' && pattern[i + 1] != u'_' && pattern[i + 1] != *escape))
        fail(oracleError(1424));
      out.push_back(int(pattern[++i]));
    } else if (c == u'%') {
      if (out.empty() || out.back() != kAnyMany) out.push_back(kAnyMany);
    } else {
      out.push_back(c == u'_' ? kAnyOne : int(c));
    }
  }
  return out;
}

// The classic match with one point to go back to: a % takes one more character each time the
// rest fails, which finds a match whenever one exists.
bool matches(const std::vector<int>& pattern, const QList<uint>& s) {
  size_t p = 0, i = 0;
  size_t starP = SIZE_MAX, starI = 0;
  const size_t n = size_t(s.size());
  while (i < n) {
    if (p < pattern.size() && pattern[p] == kAnyMany) {
      starP = p++;
      starI = i;
    } else if (p < pattern.size() && (pattern[p] == kAnyOne || pattern[p] == int(s[i]))) {
      ++p, ++i;
    } else if (starP != SIZE_MAX) {
      p = starP + 1;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kAnyMany) ++p;
  return p == pattern.size();
}

// SQLite's like(pattern, text[, escape]) for every LIKE: upper and lower case differ, as on
// Oracle, in every session (the owner's too), and NULL (or the empty text) matches nothing.
void fnLike(sqlite3_context* ctx, int argc, Args argv) {
  guarded(ctx, [&] {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    std::optional<uint> escape;
    if (argc > 2) {
      const QList<uint> e = charactersOf(argv[2]);
      if (e.size() != 1) fail(oracleError(1425));
      escape = e[0];
    }
    if (escape)  // rare: compiled for each row
      return sqlite3_result_int(
          ctx, matches(compilePattern(charactersOf(argv[0]), escape), charactersOf(argv[1])));
    // The pattern is the same for every row: compiled once, kept with the statement.
    auto* compiled = static_cast<std::vector<int>*>(sqlite3_get_auxdata(ctx, 0));
    if (!compiled) {
      auto fresh =
          std::make_unique<std::vector<int>>(compilePattern(charactersOf(argv[0]), escape));
      compiled = fresh.get();
      sqlite3_set_auxdata(ctx, 0, fresh.release(),
                          [](void* p) { delete static_cast<std::vector<int>*>(p); });
      // SQLite may drop it at once (a pattern that changes per row): read it back.
      compiled = static_cast<std::vector<int>*>(sqlite3_get_auxdata(ctx, 0));
      if (!compiled) {
        const std::vector<int> once = compilePattern(charactersOf(argv[0]), escape);
        return sqlite3_result_int(ctx, matches(once, charactersOf(argv[1])));
      }
    }
    sqlite3_result_int(ctx, matches(*compiled, charactersOf(argv[1])));
  });
}

// VX_RAISE(text): the statement fails with that text (a check the statement makes as it runs,
// such as a scalar subquery that gave more than one row).
void fnRaise(sqlite3_context* ctx, int, Args argv) {
  const QByteArray message = (isNull(argv[0]) ? oracleError(6510) : text(argv[0])).toUtf8();
  sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

constexpr SqlFunction kHelpers[] = {
    {"VX_EXTRACT", 2, fnExtract},
    {"like", 2, fnLike},
    {"like", 3, fnLike},
};

constexpr Implementation kImplementations[] = {
    {"VX_NULLIF", fnNullif},
    {"VX_ABS", fnAbs},
    {"VX_SIGN", fnSign},
    {"VX_CEIL", fnCeil},
    {"VX_FLOOR", fnFloor},
    {"VX_GREATEST", fnExtreme<true>},
    {"VX_LEAST", fnExtreme<false>},
    {"VX_LENGTH", fnLength},
    {"VX_REPLACE", fnReplace},
    {"VX_LTRIM", fnTrimSet<true>},
    {"VX_RTRIM", fnTrimSet<false>},
    {"VX_ADD_MONTHS", fnAddMonths},
    {"VX_LAST_DAY", fnLastDay},
    {"VX_MONTHS_BETWEEN", fnMonthsBetween},
};

}  // namespace

void registerOracleFunctions(sqlite3* db) {
  for (const SqlFunction& f : kHelpers)
    if (sqlite3_create_function_v2(db, f.name, f.args,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
      detail::throwSqlite(db);
  // Not deterministic: SQLite must not evaluate it ahead, outside the branch that calls it.
  if (sqlite3_create_function_v2(db, "VX_RAISE", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                 fnRaise, nullptr, nullptr, nullptr) != SQLITE_OK)
    detail::throwSqlite(db);
}

std::span<const Implementation> functionImplementations() {
  return kImplementations;
}

}  // namespace vrexa::standin::functions
