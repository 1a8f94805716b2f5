// What Oracle does to a value on its way into a declared column, and to a text compared with a
// number. SQLite keeps whatever it is given; these make the stand-in keep what Oracle keeps or
// refuse what Oracle refuses.
#include <cmath>

#include "platform/core/error.h"
#include "platform/standin/exactdecimal.h"
#include "platform/standin/formatmodel.h"
#include "platform/standin/functions.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/sqlvalues.h"

namespace vrexa::standin::functions {

namespace {

using Args = sqlite3_value**;
using namespace values;

// Oracle's NUMBER keeps at most 38 digits; larger precisions or scales are no column's.
int smallWhole(sqlite3_value* v) {
  const double n = number(v);
  return std::fabs(n) > 1000 ? (n < 0 ? -1000 : 1000) : int(std::trunc(n));
}

// VX_NUM(x): x as a number, as Oracle converts a text compared with a number: '05', ' 5', '1e2'
// and '.5' read as numbers, any other text is ORA-01722.
void fnNum(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    resultNumber(ctx, number(argv[0]));
  });
}

ExactDecimal exact(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return ExactDecimal::ofInteger(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return ExactDecimal::ofDouble(sqlite3_value_double(v));
    default:
      if (const auto d = ExactDecimal::parse(text(v))) return *d;
      throw Error(oracleError(1722));
  }
}

// VX_DECCMP(a, b): -1, 0 or 1 as a is below, equal to or above b, every digit of each counted.
// A literal longer than a double holds is compared through it, given as its text; a text on the
// other side is read as a number, as in any comparison with a number.
void fnDecimalCompare(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, compare(exact(argv[0]), exact(argv[1])));
  });
}

// VX_STORE_NUMBER(value, precision, scale, column): NUMBER(p,s) rounds to s decimals (NUMBER(p)
// to none) and refuses more than p - s digits before the point; an unconstrained NUMBER keeps
// the value.
void fnStoreNumber(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (!isNumeric(argv[0]) && date(argv[0]))
      throw Error(oracleError(932).arg(QLatin1String("NUMBER"), QLatin1String("DATE")));
    const double value = number(argv[0]);
    const bool hasPrecision = !isNull(argv[1]), hasScale = !isNull(argv[2]);
    if (!hasPrecision && !hasScale) {
      if (isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
      return resultNumber(ctx, value);
    }
    const int scale = hasScale ? smallWhole(argv[2]) : 0;
    const int precision = hasPrecision ? smallWhole(argv[1]) : 38;
    double stored = value;
    // A double holds no decimal past the 15th: nothing there to round.
    if (scale <= 15 && !(sqlite3_value_type(argv[0]) == SQLITE_INTEGER && scale >= 0)) {
      const double scaled = std::round(formatmodel::decimalScaled(value, scale));
      stored = formatmodel::timesPowerOfTen(scaled, -scale);
    }
    // The limit is formed as the value was (a power of ten by multiplying or dividing): a
    // library's pow() of a negative exponent may miss 10^-n by a unit in the last place.
    if (std::fabs(stored) >= formatmodel::timesPowerOfTen(1.0, precision - scale))
      throw Error(oracleError(1438).arg(quotedName(text(argv[3]))));
    if (stored == value && isNumeric(argv[0])) return sqlite3_result_value(ctx, argv[0]);
    resultNumber(ctx, stored);
  });
}

[[noreturn]] void tooLarge(sqlite3_value* column, qsizetype actual, int maximum) {
  throw Error(oracleError(12899).arg(quotedName(text(column))).arg(actual).arg(maximum));
}

// A value as a text column of (value, length, column) stores it, with its length in characters
// and the column's; more characters than the column holds is ORA-12899.
struct SizedText {
  QString text;
  qsizetype length;
  int maximum;
};

SizedText sizedText(Args argv) {
  SizedText sized{oracleText(argv[0]), 0, smallWhole(argv[1])};
  sized.length = sized.text.toUcs4().size();
  if (sized.length > sized.maximum) tooLarge(argv[2], sized.length, sized.maximum);
  return sized;
}

// VX_STORE_TEXT(value, length, column): VARCHAR2(n). A number is kept as Oracle writes it
// ('.5', '-.25', '10'); the empty text is NULL; more than n characters is ORA-12899.
void fnStoreText(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    resultText(ctx, sizedText(argv).text);
  });
}

// VX_STORE_CHAR(value, length, column): CHAR(n), blank-padded to n characters.
void fnStoreChar(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const SizedText sized = sizedText(argv);
    resultText(ctx, sized.text + QString(sized.maximum - sized.length, u' '));
  });
}

// VX_STORE_DATE(value): DATE keeps a date, given as the stand-in's one date text (a DATE literal,
// TO_DATE, SYSDATE or a bound date all are); a number is ORA-00932 and any other text ORA-01861,
// never stored as it came.
void fnStoreDate(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (isNumeric(argv[0]))
      throw Error(oracleError(932).arg(QLatin1String("DATE"), QLatin1String("NUMBER")));
    if (!date(argv[0])) throw Error(oracleError(1861));
    sqlite3_result_value(ctx, argv[0]);
  });
}

// VX_REQUIRE(value, code, column): the value of a column that is never NULL; NULL (the empty
// text too) is ORA-01400 on an INSERT, ORA-01407 on an UPDATE (the code given).
void fnRequire(sqlite3_context* ctx, int, Args argv) {
  guarded(ctx, [&] {
    if (isNull(argv[0]))
      throw Error(oracleError(int(number(argv[1]))).arg(quotedName(text(argv[2]))));
    sqlite3_result_value(ctx, argv[0]);
  });
}

constexpr SqlFunction kFunctions[] = {
    {"VX_NUM", 1, fnNum},
    {"VX_DECCMP", 2, fnDecimalCompare},
    {"VX_STORE_NUMBER", 4, fnStoreNumber},
    {"VX_STORE_TEXT", 3, fnStoreText},
    {"VX_STORE_CHAR", 3, fnStoreChar},
    {"VX_STORE_DATE", 1, fnStoreDate},
};

}  // namespace

void registerStoredTypes(sqlite3* db) {
  for (const SqlFunction& f : kFunctions)
    if (sqlite3_create_function_v2(db, f.name, f.args,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
      detail::throwSqlite(db);
  // Not deterministic: a NULL given as a constant must fail for each row written, not once
  // before an UPDATE or INSERT ... SELECT that writes none.
  if (sqlite3_create_function_v2(db, "VX_REQUIRE", 3, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr,
                                 fnRequire, nullptr, nullptr, nullptr) != SQLITE_OK)
    detail::throwSqlite(db);
}

}  // namespace vrexa::standin::functions
