// The stand-in's runtime: the SQLite functions that give Oracle's results (decimal arithmetic,
// conversions, the declared types of stored values, Oracle's functions and their NULLs) and
// SQLite's refusals in Oracle's or plain Portuguese words. The functions are called directly in
// SQLite's SQL, as the translation calls them, and through Oracle's SQL where it reaches them.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <cstdlib>
#include <iterator>

#include "platform/core/error.h"
#include "platform/standin/decimal.h"
#include "platform/standin/exactdecimal.h"
#include "platform/standin/standin.h"
#include "support/standin.h"

namespace {

using vrexa::test::StandinDb;
using vrexa::test::StandinSession;

// One case: an SQLite expression and Oracle's result. A number is compared exactly with the
// double of the written literal (so "0.3" asks for the very double of 0.3); "NULL" is NULL; a
// text starting with ORA- (or any error text) is the start of the statement's error.
struct Case {
  // The text placed after SELECT by check, so it must be one expression or a parenthesized
  // subquery, written in SQLite's SQL with the VX_ functions called by name.
  const char* expression;
  // Read by isError and expectValue. An error is matched only as a prefix, so "ORA-01476" accepts
  // whatever text follows the code.
  const char* expected;
};

// Each test gets a new StandinDb and an owner session opened on it with empty user and password.
// raw and errorOf run statements on that owner connection, and check ties them to a Case.
class RuntimeTest : public ::testing::Test {
 protected:
  // Declared before owner so it is built first, because owner's initializer reads db.path().
  StandinDb db;
  StandinSession owner{db.path(), {}, {}};

  // Runs SQLite's SQL on the stand-in connection; the error in the user's words.
  QVariant raw(const QString& sql) {
    // The statement goes to the connection as written, without the translation, so the cases call
    // the SQLite functions directly.
    QSqlQuery q(owner.db());
    // A failure carries SQLite's database text through inUsersWords, so the cases compare against
    // the text a user would see rather than SQLite's own.
    if (!q.exec(sql))
      throw vrexa::DatabaseError(vrexa::standin::inUsersWords(q.lastError().databaseText()));
    // Only the first column of the first row counts. A statement yielding no row returns an
    // invalid QVariant, which expectValue treats as NULL.
    return q.next() ? q.value(0) : QVariant();
  }

  // Returns the message of any vrexa::Error thrown by raw. "<no error>" starts with neither ORA-
  // nor Construção, so an expected error that never comes fails the prefix check.
  QString errorOf(const QString& sql) {
    try {
      raw(sql);
    } catch (const vrexa::Error& e) {
      return e.message();
    }
    return QStringLiteral("<no error>");
  }

  void check(const Case& c) {
    // Each expression becomes "SELECT <expression>", e.g. "SELECT VX_ADD(0.1, 0.2)".
    const QString sql = QStringLiteral("SELECT %1").arg(QString::fromUtf8(c.expression));
    const QString expected = QString::fromUtf8(c.expected);
    // Names the failing expression, since one loop runs many cases in a single test.
    SCOPED_TRACE(c.expression);
    if (isError(expected)) {
      const QString error = errorOf(sql);
      EXPECT_TRUE(error.startsWith(expected)) << error.toStdString();
      return;
    }
    QVariant v;
    try {
      // An unexpected error is recorded as a failure with its text and the case ends, so the loop
      // goes on to the next case instead of the exception ending the test.
      v = raw(sql);
    } catch (const vrexa::Error& e) {
      ADD_FAILURE() << e.message().toStdString();
      return;
    }
    expectValue(v, expected);
  }

  // Only these two prefixes mark an expected error; any other text, "NULL" apart, is an expected
  // value.
  static bool isError(const QString& expected) {
    return expected.startsWith(QLatin1String("ORA-")) || expected.startsWith(u"Construção");
  }

  static void expectValue(const QVariant& v, const QString& expected) {
    if (expected == u"NULL") {
      EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
      return;
    }
    // ASSERT returns from expectValue only, so the calling loop still runs the remaining cases.
    ASSERT_FALSE(v.isNull()) << "NULL instead of " << expected.toStdString();
    const int type = v.typeId();
    // SQLite's integers and reals are compared as doubles with ==, without tolerance: VX_ADD(0.1,
    // 0.2) passes only if it is the very double that "0.3" parses to, not 0.30000000000000004.
    if (type == QMetaType::LongLong || type == QMetaType::Double || type == QMetaType::Int) {
      bool ok = false;
      const double want = expected.toDouble(&ok);
      // A numeric result against a non-numeric expected text fails the case rather than falling
      // back to a text comparison.
      ASSERT_TRUE(ok) << "a number instead of the text " << expected.toStdString();
      // Printed with 17 significant digits so a result one unit in the last place away is visible.
      EXPECT_EQ(v.toDouble(), want) << QString::number(v.toDouble(), 'g', 17).toStdString();
    } else {
      // Any other type, text in these cases, must match character for character, trailing blanks
      // included, as in CHAR's "ab  ".
      EXPECT_EQ(v.toString(), expected);
    }
  }
};

const QString kTenTimesPointOne = QStringLiteral(
    "(VALUES (0.1),(0.1),(0.1),(0.1),(0.1),(0.1),"
    "(0.1),(0.1),(0.1),(0.1))");

// Traced: 1/3 is 0.333333333333333, fifteen significant digits. VX_MOD(5, 0) gives 5 while
// VX_DIV(1, 0) fails. A date plus 1.5 adds a day and twelve hours, so 2024-03-01 00:00:00 becomes
// 2024-03-02 12:00:00. Eighteen hours between two dates is 18/24 = 0.75 days, and one hour is 1/24
// = 0.0416666666666667.
TEST_F(RuntimeTest, ArithmeticGivesOraclesDecimalResults) {
  // Whole results have SQLite's integer type, as the typeof cases require: 0.5 + 0.5 gives integer
  // 1. An empty text reads as NULL, a non-numeric text fails with ORA-01722, and a date fed to
  // VX_SUM fails with ORA-00932. VX_SUM skips NULL and empty texts, so 1 and '2.5' give 3.5, and
  // it gives NULL when nothing remains. VX_AVG divides by the non-NULL count only: 2 and 4 give 3,
  // and 1, 2, 2 give 5/3 = 1.66666666666667.
  const Case cases[] = {
      {"VX_ADD(0.1, 0.2)", "0.3"},
      {"VX_ADD(0.1, 0.7)", "0.8"},
      {"VX_SUB(VX_MUL(0.1, 3), 0.3)", "0"},
      {"VX_SUB(4.35, 4.34)", "0.01"},
      {"VX_SUB(1.0000000000001, 1)", "1e-13"},
      {"VX_ADD(123456789.12, 0.01)", "123456789.13"},
      {"VX_ADD(-0.1, 0.3)", "0.2"},
      {"VX_MUL(1.1, 1.1)", "1.21"},
      {"VX_MUL(0.07, 100)", "7"},
      {"VX_MUL(-0.1, 3)", "-0.3"},
      {"VX_MUL(0.000001, 0.000003)", "3e-12"},
      {"VX_DIV(0.3, 0.1)", "3"},
      {"VX_DIV(7, 2)", "3.5"},
      {"VX_DIV(1, 3)", "0.333333333333333"},
      {"VX_DIV(2, 3)", "0.666666666666667"},
      {"VX_DIV(1e-20, 3)", "3.33333333333333e-21"},
      {"VX_MOD(0.3, 0.1)", "0"},
      {"VX_MOD(-11, 4)", "-3"},
      {"VX_MOD(7.5, 2)", "1.5"},
      {"VX_MOD(5, 0)", "5"},
      {"VX_ADD('0.1', 0.2)", "0.3"},
      // whole numbers stay whole, past 64 bits a number
      {"typeof(VX_ADD(0.5, 0.5))", "integer"},
      {"typeof(VX_DIV(6, 3))", "integer"},
      {"VX_ADD(9223372036854775807, 1)", "9223372036854775808"},
      {"VX_MUL(4294967296, 4294967296)", "18446744073709551616"},
      {"VX_SUB(-9223372036854775807, 2)", "-9223372036854775809"},
      // equal to the literal, so comparisons and grouping agree
      {"VX_ADD(0.1, 0.2) = 0.3", "1"},
      {"(SELECT COUNT(DISTINCT VX_MUL(column1, 0.1)) FROM (VALUES (3),(3.0),('3')))", "1"},
      // dates as before: days, and their difference in days
      {"VX_ADD('2024-03-01 00:00:00', 1.5)", "2024-03-02 12:00:00"},
      {"VX_SUB('2024-03-05 18:00:00', '2024-03-05 00:00:00')", "0.75"},
      {"VX_SUB('2024-03-05 01:00:00', '2024-03-05 00:00:00')", "0.0416666666666667"},
      {"VX_ADD(NULL, 1)", "NULL"},
      {"VX_MUL('', 1)", "NULL"},
      {"VX_DIV(1, 0)", "ORA-01476"},
      {"VX_ADD('x', 1)", "ORA-01722: número inválido"},
      // SUM and AVG
      {"(SELECT VX_SUM(column1) FROM (VALUES (0.1),(0.1),(0.1),(0.1),(0.1),(0.1),(0.1),(0.1),"
       "(0.1),(0.1)))",
       "1"},
      {"(SELECT VX_SUM(column1) FROM (VALUES (1),(NULL),('2.5'),('')))", "3.5"},
      {"(SELECT VX_SUM(column1) FROM (VALUES (NULL),('')))", "NULL"},
      {"(SELECT VX_SUM(column1) FROM (VALUES (1)) WHERE 0)", "NULL"},
      {"(SELECT VX_SUM(column1) FROM (VALUES (9223372036854775807),(1)))", "9223372036854775808"},
      {"(SELECT VX_SUM(column1) FROM (VALUES (1),('x')))", "ORA-01722"},
      {"(SELECT VX_SUM(column1) FROM (VALUES ('2024-01-01 00:00:00')))", "ORA-00932"},
      {"(SELECT VX_AVG(column1) FROM (VALUES (0.1),(0.2)))", "0.15"},
      {"(SELECT VX_AVG(column1) FROM (VALUES (1),(2),(2)))", "1.66666666666667"},
      {"(SELECT VX_AVG(column1) FROM (VALUES (2),(NULL),(4)))", "3"},
      {"(SELECT VX_AVG(column1) FROM (VALUES (NULL)))", "NULL"},
  };
  // The checks use EXPECT, so every case runs and all misses are reported together.
  for (const Case& c : cases) check(c);
}

// The translation already sends + - * / of unknown kinds, SUM and AVG to the functions above.
TEST_F(RuntimeTest, OracleSqlGetsTheDecimalResults) {
  // Bound as doubles. In double arithmetic 0.1 + 0.2 is 0.30000000000000004, so the 'y' holds only
  // if the translated + goes through the decimal function.
  const QVariantMap tenths{{"A", 0.1}, {"B", 0.2}, {"C", 0.3}};
  EXPECT_EQ(owner.value("SELECT CASE WHEN :A + :B = :C THEN 'y' ELSE 'n' END FROM DUAL", tenths),
            "y");
  // Plain doubles would leave about 5.55e-17 here; the expected value is exactly zero.
  EXPECT_EQ(owner.value("SELECT :A + :B - :C FROM DUAL", tenths).toDouble(), 0.0);
  // The same for a product: 0.1 * 3 in doubles is 0.30000000000000004, so subtracting 0.3 leaves a
  // remainder unless the decimal route is taken.
  EXPECT_EQ(owner.value("SELECT :A * 3 - 0.3 FROM DUAL", tenths).toDouble(), 0.0);
  QString tenRows = QStringLiteral("SELECT 0.1 X FROM DUAL");
  // The first SELECT names the column X and the loop adds nine more, giving ten rows of 0.1.
  for (int i = 1; i < 10; ++i) tenRows += QStringLiteral(" UNION ALL SELECT 0.1 FROM DUAL");
  // Adding ten doubles of 0.1 one by one gives 0.9999999999999999; SUM must give exactly 1.
  EXPECT_EQ(owner.value(QStringLiteral("SELECT SUM(X) FROM (%1)").arg(tenRows)).toDouble(), 1.0);
  // AVG of the ten rows is 0.1, and times the bound 3 it must be exactly the double of 0.3.
  EXPECT_EQ(owner.value(QStringLiteral("SELECT AVG(X) * :T FROM (%1)").arg(tenRows), {{"T", 3}})
                .toDouble(),
            0.3);
}

// Blanks around the digits, a leading zero, a sign, a bare decimal point and an exponent are
// accepted. A comma or trailing letters fail with ORA-01722, and 1e999 fails with ORA-01426. The
// empty text is NULL like NULL itself. The last case shows the conversion runs only when its CASE
// branch is evaluated.
TEST_F(RuntimeTest, TextComparedWithANumberConverts) {
  const Case cases[] = {
      {"VX_NUM('05')", "5"},
      {"VX_NUM(' 5')", "5"},
      {"VX_NUM('5 ')", "5"},
      {"VX_NUM('1e2')", "100"},
      {"VX_NUM('.5')", "0.5"},
      {"VX_NUM('+.5')", "0.5"},
      {"VX_NUM('-3')", "-3"},
      {"VX_NUM(2.5)", "2.5"},
      {"VX_NUM(7)", "7"},
      {"VX_NUM(NULL)", "NULL"},
      {"VX_NUM('')", "NULL"},
      {"VX_NUM('05') = 5 AND VX_NUM('5') = 5", "1"},
      {"VX_NUM('x')", "ORA-01722: número inválido"},
      {"VX_NUM('5x')", "ORA-01722: número inválido"},
      {"VX_NUM('1,5')", "ORA-01722: número inválido"},
      {"VX_NUM('1e999')", "ORA-01426"},
      // a conversion in a branch not taken is not made
      {"CASE WHEN 0 THEN VX_NUM('x') ELSE 1 END", "1"},
  };
  for (const Case& c : cases) check(c);
}

// A literal too long for a double is compared as its text, every digit counted; the other side
// is an integer (all its digits), a double (its 15 digits) or a text read as a number.
TEST_F(RuntimeTest, ExactComparisonCountsEveryDigit) {
  // VX_DECCMP gives -1, 0 or 1 as its first argument is below, equal to or above the exact text. A
  // double counts its 15 significant digits: 0.1 + 0.2 is 0.30000000000000004, but to 15 digits it
  // is 0.3, hence below .30000000000000000001. An integer counts all its digits, so
  // 123456789012345678 is below the same digits followed by .0000001. 1e300 * 1e300 overflows the
  // double range and ranks above 1e99.
  const Case cases[] = {
      {"VX_DECCMP('12345678901234567891', '12345678901234567890')", "1"},
      {"VX_DECCMP(123456789012345678, '123456789012345678.0000001')", "-1"},
      {"VX_DECCMP(0.1, '0.1000000000000000000')", "0"},
      {"VX_DECCMP(0.1 + 0.2, '.30000000000000000001')", "-1"},
      {"VX_DECCMP(-2.5, '-2.50000000000000000001')", "1"},
      {"VX_DECCMP(' 05 ', '5.0000000000000000000')", "0"},
      {"VX_DECCMP(0, '-0.000000000000000000')", "0"},
      {"VX_DECCMP(1e300 * 1e300, '1e99')", "1"},
      {"VX_DECCMP(NULL, '1')", "NULL"},
      {"VX_DECCMP('', '1')", "NULL"},
      {"VX_DECCMP('x', '12345678901234567890')", "ORA-01722"},
  };
  for (const Case& c : cases) check(c);
}

// Traced: 999.994 rounded to two decimals is 999.99, three whole digits and within NUMBER(5,2).
// 999.995 rounds up to 1000.00, four whole digits past p - s = 3, hence ORA-01438. A negative
// scale rounds left of the point, so NUMBER(5,-2) makes 123456 into 123500. With the scale above
// the precision, NUMBER(3,5) keeps 0.000123 as 0.00012, but 0.01 needs four digits within five
// decimals. The last argument appears in the message split at its double underscore.
TEST_F(RuntimeTest, StoredValuesTakeTheDeclaredType) {
  // Half away from zero applies to the decimal as written, not to the nearest double. The double
  // of -1.005 lies just above -1.005, yet it still rounds to -1.01. VARCHAR2 and CHAR lengths
  // count characters, so 'ação' fits in 4 although UTF-8 takes six bytes for it. A number stored
  // as text is written without the leading zero, so 0.5 becomes .5, and 123456 is six characters,
  // too long for 5.
  const Case cases[] = {
      // NUMBER(p,s): rounded to s decimals, half away from zero; at most p - s whole digits
      {"VX_STORE_NUMBER(123.456, 5, 2, 'T.C')", "123.46"},
      {"VX_STORE_NUMBER(123.455, 5, 2, 'T.C')", "123.46"},
      {"VX_STORE_NUMBER(-1.005, 4, 2, 'T.C')", "-1.01"},
      {"VX_STORE_NUMBER(999.994, 5, 2, 'T.C')", "999.99"},
      {"VX_STORE_NUMBER(999.995, 5, 2, 'T.C')", "ORA-01438"},
      {"VX_STORE_NUMBER(1234.5, 4, NULL, 'T.C')", "1235"},
      {"VX_STORE_NUMBER(12345, 4, NULL, 'T.C')", "ORA-01438"},
      {"VX_STORE_NUMBER(0.000123, 3, 5, 'T.C')", "0.00012"},
      {"VX_STORE_NUMBER(0.01, 3, 5, 'T.C')", "ORA-01438"},
      {"VX_STORE_NUMBER(123456, 5, -2, 'T.C')", "123500"},
      {"VX_STORE_NUMBER(1.23456, NULL, 2, 'T.C')", "1.23"},
      {"VX_STORE_NUMBER(1234.5678, NULL, NULL, 'T.C')", "1234.5678"},
      {"VX_STORE_NUMBER('12.5', 3, 0, 'T.C')", "13"},
      {"VX_STORE_NUMBER(' 7 ', NULL, NULL, 'T.C')", "7"},
      {"VX_STORE_NUMBER('abc', 3, 0, 'T.C')", "ORA-01722: número inválido"},
      {"VX_STORE_NUMBER('2024-01-01 00:00:00', 10, 0, 'T.C')", "ORA-00932"},
      {"VX_STORE_NUMBER(NULL, 3, 0, 'T.C')", "NULL"},
      {"VX_STORE_NUMBER('', 3, 0, 'T.C')", "NULL"},
      {"VX_STORE_NUMBER(12345, 4, 0, 'VREXA_MAT__CAMARA.NUMERO_CAMARA')",
       "ORA-01438: valor maior que a precisão especificada permitida para esta coluna "
       "(\"VREXA_MAT\".\"CAMARA\".\"NUMERO_CAMARA\")"},
      // VARCHAR2(n): a number as Oracle writes it, the empty text NULL, no more than n
      {"VX_STORE_TEXT(0.5, 10, 'T.C')", ".5"},
      {"VX_STORE_TEXT(-0.25, 10, 'T.C')", "-.25"},
      {"VX_STORE_TEXT(10, 10, 'T.C')", "10"},
      {"typeof(VX_STORE_TEXT(10, 10, 'T.C'))", "text"},
      {"VX_STORE_TEXT('', 5, 'T.C')", "NULL"},
      {"VX_STORE_TEXT('ação', 4, 'T.C')", "ação"},
      {"VX_STORE_TEXT('abcdef', 5, 'VREXA_PEC.DESTINO_ABATE.SIGLA')",
       "ORA-12899: valor muito grande para a coluna \"VREXA_PEC\".\"DESTINO_ABATE\".\"SIGLA\" "
       "(real: 6, máximo: 5)"},
      {"VX_STORE_TEXT(123456, 5, 'T.C')", "ORA-12899"},
      // CHAR(n): blank-padded to n
      {"VX_STORE_CHAR('ab', 4, 'T.C')", "ab  "},
      {"VX_STORE_CHAR(5, 3, 'T.C')", "5  "},
      {"VX_STORE_CHAR('abcd', 4, 'T.C')", "abcd"},
      {"VX_STORE_CHAR('abcde', 4, 'T.C')", "ORA-12899"},
      {"VX_STORE_CHAR(NULL, 4, 'T.C')", "NULL"},
      {"VX_STORE_CHAR('', 4, 'T.C')", "NULL"},
  };
  for (const Case& c : cases) check(c);
}

// Traced: NULLIF of 1 and 1.0 is NULL since the numbers are equal, but a number against a text
// fails with ORA-00932. ABS of the smallest 64-bit integer gives 9223372036854775808, past that
// range. GREATEST and LEAST convert the other arguments to the first one's type. With '10' first
// the comparison is textual, so '9' wins even against the number 9; with 1 first, '3' becomes
// integer 3. The empty text in LEAST('a', '') counts as NULL and makes the result NULL.
TEST_F(RuntimeTest, FunctionsGiveOraclesResultsAndNulls) {
  // Traced: LENGTH(0.5) is 2 because the number is written .5. A REPLACE or trim that removes
  // every character gives NULL. ADD_MONTHS clamps to the month's end and keeps last days last:
  // 2024-01-30 becomes 2024-02-29, and 2024-02-29 becomes 2024-03-31. 1.9 months counts as one.
  // MONTHS_BETWEEN of 1995-02-02 and 1995-01-01 is 1 + 1/31 = 1.03225806451613, and a day and a
  // half in January is 1.5/31 = 0.0483870967741935. The same day of the month gives a whole
  // number, so twelve hours alone give 0.
  const Case cases[] = {
      {"VX_NULLIF(1, 1)", "NULL"},
      {"VX_NULLIF(1, 1.0)", "NULL"},
      {"VX_NULLIF(1, 2)", "1"},
      {"VX_NULLIF('a', 'a')", "NULL"},
      {"VX_NULLIF('a', 'b')", "a"},
      {"VX_NULLIF(NULL, 1)", "NULL"},
      {"VX_NULLIF(1, NULL)", "1"},
      {"VX_NULLIF(1, '1')", "ORA-00932"},
      {"VX_ABS(-2.5)", "2.5"},
      {"VX_ABS('-3')", "3"},
      {"VX_ABS(-9223372036854775808)", "9223372036854775808"},
      {"VX_ABS(NULL)", "NULL"},
      {"VX_ABS('x')", "ORA-01722"},
      {"VX_SIGN(-0.5)", "-1"},
      {"VX_SIGN(0)", "0"},
      {"VX_SIGN(7)", "1"},
      {"VX_SIGN(NULL)", "NULL"},
      {"VX_CEIL(2.1)", "3"},
      {"VX_CEIL(-2.1)", "-2"},
      {"VX_CEIL(-0.5)", "0"},
      {"VX_CEIL(5)", "5"},
      {"VX_FLOOR(-2.1)", "-3"},
      {"VX_FLOOR('2.9')", "2"},
      {"VX_FLOOR(NULL)", "NULL"},
      // GREATEST and LEAST: compared as the first argument's type; any NULL is NULL
      {"VX_GREATEST(1, 3, 2)", "3"},
      {"VX_GREATEST(1, '3')", "3"},
      {"typeof(VX_GREATEST(1, '3'))", "integer"},
      {"VX_GREATEST(0.5, '.6')", "0.6"},
      {"VX_GREATEST(1, NULL, 3)", "NULL"},
      {"VX_GREATEST(1, 'x')", "ORA-01722"},
      {"VX_GREATEST('10', '9')", "9"},
      {"VX_GREATEST('10', 9)", "9"},
      {"VX_GREATEST('2024-01-02 00:00:00', '2024-01-10 00:00:00')", "2024-01-10 00:00:00"},
      {"VX_LEAST(2, 10)", "2"},
      {"VX_LEAST('b', 'a', 'c')", "a"},
      {"VX_LEAST('a', '')", "NULL"},
      // text
      {"VX_LENGTH('ação')", "4"},
      {"VX_LENGTH('ab  ')", "4"},
      {"VX_LENGTH(0.5)", "2"},
      {"VX_LENGTH('')", "NULL"},
      {"VX_LENGTH(NULL)", "NULL"},
      {"VX_REPLACE('banana', 'an', 'AN')", "bANANa"},
      {"VX_REPLACE('banana', 'a')", "bnn"},
      {"VX_REPLACE('banana', 'a', NULL)", "bnn"},
      {"VX_REPLACE('banana', NULL, 'x')", "banana"},
      {"VX_REPLACE('aa', 'a')", "NULL"},
      {"VX_REPLACE(NULL, 'a', 'b')", "NULL"},
      {"VX_LTRIM('  ab  ')", "ab  "},
      {"VX_RTRIM('  ab  ')", "  ab"},
      {"VX_LTRIM('xyxab', 'xy')", "ab"},
      {"VX_RTRIM('abxyx', 'xy')", "ab"},
      {"VX_LTRIM('xx', 'x')", "NULL"},
      {"VX_LTRIM('ab', NULL)", "NULL"},
      {"VX_RTRIM(NULL)", "NULL"},
      {"VX_LTRIM(0.5, '.')", "5"},
      {"VX_CONCAT('a', NULL)", "a"},
      {"VX_CONCAT(NULL, 'b')", "b"},
      {"VX_CONCAT(NULL, NULL)", "NULL"},
      {"VX_CONCAT('', '')", "NULL"},
      {"VX_CONCAT(0.5, 1)", ".51"},
      // dates
      {"VX_ADD_MONTHS('2024-01-31 10:00:00', 1)", "2024-02-29 10:00:00"},
      {"VX_ADD_MONTHS('2024-02-29 00:00:00', 1)", "2024-03-31 00:00:00"},
      {"VX_ADD_MONTHS('2023-02-28 00:00:00', 12)", "2024-02-29 00:00:00"},
      {"VX_ADD_MONTHS('2024-01-30 00:00:00', 1)", "2024-02-29 00:00:00"},
      {"VX_ADD_MONTHS('2024-01-15 08:00:00', -2)", "2023-11-15 08:00:00"},
      {"VX_ADD_MONTHS('2024-01-15 00:00:00', 1.9)", "2024-02-15 00:00:00"},
      {"VX_ADD_MONTHS(NULL, 1)", "NULL"},
      {"VX_ADD_MONTHS('2024-01-15 00:00:00', NULL)", "NULL"},
      {"VX_ADD_MONTHS(5, 1)", "ORA-00932"},
      {"VX_LAST_DAY('2024-02-10 08:30:00')", "2024-02-29 08:30:00"},
      {"VX_LAST_DAY('2023-12-01 00:00:00')", "2023-12-31 00:00:00"},
      {"VX_LAST_DAY(NULL)", "NULL"},
      {"VX_MONTHS_BETWEEN('1995-02-02 00:00:00', '1995-01-01 00:00:00')", "1.03225806451613"},
      {"VX_MONTHS_BETWEEN('2024-03-31 00:00:00', '2024-02-29 00:00:00')", "1"},
      {"VX_MONTHS_BETWEEN('2024-03-15 00:00:00', '2024-01-15 00:00:00')", "2"},
      {"VX_MONTHS_BETWEEN('2024-01-01 00:00:00', '2024-03-01 00:00:00')", "-2"},
      {"VX_MONTHS_BETWEEN('2024-01-01 12:00:00', '2024-01-01 00:00:00')", "0"},
      {"VX_MONTHS_BETWEEN('2024-01-02 12:00:00', '2024-01-01 00:00:00')", "0.0483870967741935"},
      {"VX_MONTHS_BETWEEN('2024-01-01 00:00:00', NULL)", "NULL"},
      {"VX_EXTRACT('YEAR', '2024-03-05 10:00:00')", "2024"},
      {"VX_EXTRACT('MONTH', '2024-03-05 10:00:00')", "3"},
      {"VX_EXTRACT('DAY', '2024-03-05 10:00:00')", "5"},
      {"VX_EXTRACT('DAY', NULL)", "NULL"},
      {"VX_EXTRACT('HOUR', '2024-03-05 10:00:00')", "ORA-30076"},
      {"VX_EXTRACT('WEEK', '2024-03-05 10:00:00')", "Construção não suportada"},
      // LIKE: upper and lower case differ; Oracle's escape rules
      {"'abc' LIKE 'ABC'", "0"},
      {"'ABC' LIKE 'A_C'", "1"},
      {"'ABC' LIKE 'a%'", "0"},
      {"'aXbYc' LIKE 'a%b%c'", "1"},
      {"'abd' LIKE 'a%c'", "0"},
      {"'ação' LIKE 'a_ão'", "1"},
      {"0.5 LIKE '.5'", "1"},
      {"'a%b' LIKE 'a\\%b' ESCAPE '\\'", "1"},
      {"'axb' LIKE 'a\\%b' ESCAPE '\\'", "0"},
      {"'ab' LIKE 'a\\b' ESCAPE '\\'", "ORA-01424"},
      {"'ab' LIKE 'a%' ESCAPE 'xy'", "ORA-01425"},
      {"NULL LIKE '%'", "NULL"},
      {"'' LIKE '%'", "NULL"},
      {"'a' LIKE ''", "NULL"},
      // a check the statement makes as it runs
      {"CASE WHEN 1 THEN VX_RAISE('ORA-01427: a subconsulta de uma única linha retorna mais de "
       "uma linha') END",
       "ORA-01427: a subconsulta de uma única linha retorna mais de uma linha"},
      {"CASE WHEN 0 THEN VX_RAISE('ORA-01427') ELSE 1 END", "1"},
  };
  // In these cases LIKE matches case-sensitively, with _ taking one character, ã included. An
  // escape sign before a letter fails with ORA-01424, and an escape text of two characters fails
  // with ORA-01425. VX_RAISE fails with its text only in a branch that is evaluated.
  for (const Case& c : cases) check(c);
}

// LIKE tells upper from lower case in every session: the owner's (vrexa-db sql) and a user's.
TEST_F(RuntimeTest, LikeIsCaseSensitiveInEverySession) {
  // An upper-case pattern against lower-case text: a case-insensitive LIKE would count the DUAL
  // row.
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE 'abc' LIKE 'A%'");
  EXPECT_EQ(owner.value(sql).toInt(), 0);
  // A user's session opened without enableRole; DUAL is read without the role.
  StandinSession user(db.path(), StandinDb::kUser, StandinDb::kPassword);
  EXPECT_EQ(user.value(sql).toInt(), 0);
  // The lower-case pattern does match, so the zeros above come from case and not from a pattern
  // that matches nothing.
  EXPECT_EQ(user.value("SELECT COUNT(*) FROM DUAL WHERE 'abc' LIKE 'a%'").toInt(), 1);
}

// What SQLite refuses reaches the user as Oracle's error or in plain Portuguese, never in
// SQLite's English.
TEST_F(RuntimeTest, RefusalsAreInOraclesWords) {
  // A row with ID 1 exists before the cases, so the second insert meets the unique constraint. The
  // SQLite name VREXA_PEC__DESTINO_ABATE appears in the errors as "VREXA_PEC"."DESTINO_ABATE".
  raw("INSERT INTO VREXA_PEC__DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (1, 'MI')");
  // Joins the given number of copies of part with glue, e.g. ("1", ", ", 3) gives "1, 1, 1".
  auto repeated = [](const QString& part, const QString& glue, int times) {
    QStringList parts;
    for (int i = 0; i < times; ++i) parts << part;
    return parts.join(glue);
  };
  // The last three statements are built large enough for SQLite itself to refuse them: 501 SELECTs
  // joined by UNION ALL, 2001 columns and a chain of 1100 additions. Each refusal must come back
  // in Portuguese.
  const std::pair<QString, QString> cases[] = {
      {"INSERT INTO VREXA_PEC__DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (NULL)",
       "ORA-01400: não é possível inserir NULL em "
       "(\"VREXA_PEC\".\"DESTINO_ABATE\".\"ID_DESTINO_ABATE\")"},
      {"INSERT INTO VREXA_PEC__DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (1)",
       "ORA-00001: restrição exclusiva (\"VREXA_PEC\".\"DESTINO_ABATE\".\"ID_DESTINO_ABATE\") "
       "violada"},
      {"SELECT NOCOL FROM DUAL", "ORA-00904: \"NOCOL\": identificador inválido"},
      {"SELECT NOFN(1)", "ORA-00904: \"NOFN\": identificador inválido"},
      {"SELECT * FROM VREXA_PEC__NADA", "ORA-00942: a tabela ou visão VREXA_PEC.NADA não existe"},
      {"SELCT 1", "ORA-00900"},
      {"SELECT 1 UNION SELECT 1, 2", "ORA-01789"},
      {"SELECT 1 FROM DUAL ORDER BY 5", "ORA-01785"},
      {"SELECT SUM(COUNT(*)) FROM DUAL", "ORA-00934"},
      {repeated("SELECT 1", " UNION ALL ", 501), "A consulta une partes demais com UNION"},
      {"SELECT " + repeated("1", ", ", 2001), "A instrução tem colunas demais na lista do SELECT"},
      {"SELECT " + repeated("1", " + ", 1100), "A instrução tem expressões aninhadas demais"},
  };
  for (const auto& [sql, expected] : cases) {
    // Only the first 80 characters label a failure, since the built statements run to thousands of
    // characters.
    SCOPED_TRACE(sql.left(80).toStdString());
    const QString error = errorOf(sql);
    EXPECT_TRUE(error.startsWith(expected)) << error.toStdString();
  }
}

// A statement of one huge name (vrexa-db sql reads whatever it is given) is refused with a few
// hundred characters of it, not the whole name.
TEST_F(RuntimeTest, RefusalsQuoteAFewHundredCharactersOfAHugeName) {
  // 1 << 20 gives a name of 1,048,576 letters.
  const QString name(1 << 20, u'A');
  // The name stands as a column, a table and a function, and it appears twice after FROM DUAL as
  // words SQLite cannot parse.
  const std::pair<QString, const char*> cases[] = {
      {"SELECT " + name + " FROM DUAL", "ORA-00904"},
      {"SELECT 1 FROM " + name, "ORA-00942"},
      {"SELECT " + name + "(1) FROM DUAL", "ORA-00904"},
      {"SELECT 1 FROM DUAL " + name + " " + name, "ORA-00900"},
  };
  for (const auto& [sql, expected] : cases) {
    // The tail of the statement labels the case, since several cases start with the same huge
    // name.
    SCOPED_TRACE(sql.right(40).toStdString());
    const QString error = errorOf(sql);
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(expected))) << error.left(300).toStdString();
    // The error must stay under 600 characters although the statement exceeds a million, so only
    // part of the name is quoted. Failures print 300 characters of it.
    EXPECT_LT(error.size(), 600) << error.left(300).toStdString();
  }
}

TEST_F(RuntimeTest, SqlitesOtherTextsAreNotShown) {
  const std::pair<const char*, const char*> cases[] = {
      {"too many SQL variables", "A instrução tem parâmetros demais"},
      {"FOREIGN KEY constraint failed", "Restrição de integridade violada"},
      {"foreign key mismatch - \"FILHO\" referencing \"PAI\"",
       "ORA-02270: não há chave exclusiva ou primária correspondente"},
      {"CHECK constraint failed: CK_X", "ORA-02290: restrição de verificação (CK_X) violada"},
      {"database is locked", "O banco de dados local está ocupado"},
      {"wrong number of arguments to function VX_ADD()", "ORA-00909"},
      {"SQL logic error", "O banco de dados local recusou a instrução"},
      {"some message of a later SQLite", "O banco de dados local recusou a instrução"},
      // Oracle's texts and the stand-in's own pass unchanged
      {"ORA-01476: o divisor é igual a zero", "ORA-01476: o divisor é igual a zero"},
      {"Construção não suportada pelo banco de dados local: X",
       "Construção não suportada pelo banco de dados local: X"},
      {"Falha ao executar o comando", "Falha ao executar o comando"},
  };
  for (const auto& [sqlite, expected] : cases) {
    SCOPED_TRACE(sqlite);
    const QString text = vrexa::standin::inUsersWords(QString::fromUtf8(sqlite));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(expected))) << text.toStdString();
  }
}

}  // namespace

// Sums and products of decimals with up to 15 significant digits land exactly on the double of
// the decimal result, across scales and signs (the result computed here in whole numbers).
TEST(DecimalTest, ResultsOfFewDigitsAreExact) {
  using vrexa::standin::decimal::difference;
  using vrexa::standin::decimal::product;
  using vrexa::standin::decimal::sum;
  // Each scale places the decimal point, e.g. 123 over 1e2 is 1.23.
  const double scales[] = {1e1, 1e2, 1e3, 1e6, 1e9};
  const long long magnitudes[] = {7, 1000, 99999, 123456789, 9999999999999};
  int wrong = 0;
  for (const double scale : scales)
    for (const long long m : magnitudes)
      for (long long i = -50; i <= 50; ++i)
        for (long long j = -50; j <= 50; j += 3) {
          // The integer numerators grow with i and j from the magnitude. For m = 7 and i = 3, a =
          // 1 * 3 + 3 = 6. For m = 9999999999999 and i = 50, a = 1428571428571 * 50 + 50 =
          // 71428571428600, fourteen digits.
          const long long a = m / 7 * i + i, b = m / 11 * j - j;
          // x and y are the doubles of the decimals a/scale and b/scale, each rounded once.
          const double x = double(a) / scale, y = double(b) / scale;
          // The exact result is the integer a + b divided once by the scale. Plain x + y can land
          // one unit off, so sum must take the decimal route to match.
          if (sum(x, y) != double(a + b) / scale) ++wrong;
          if (difference(x, y) != double(a - b) / scale) ++wrong;
          // The product is checked only when the expected value is exact. |a| < 1e8 and |b| < 1e7
          // keep |a*b| below 1e15, under 2^53, and a scale of at most 1e6 keeps scale*scale at or
          // below 1e12. Both are then exact doubles and the division rounds once.
          const bool productFits = scale <= 1e6 && std::llabs(a) < 100000000 &&
                                   std::llabs(b) < 10000000;  // 15 digits, and below 2^53
          if (productFits && product(x, y) != double(a * b) / (scale * scale)) ++wrong;
        }
  // Misses are counted rather than reported one by one, over 5 × 5 × 101 × 34 pairs.
  EXPECT_EQ(wrong, 0);
}

// Exact decimals read Oracle's number texts, write them as Oracle does and order them.
TEST(ExactDecimalTest, ReadsWritesAndOrders) {
  using vrexa::standin::ExactDecimal;
  // Each text with the form written back: blanks trimmed, zeros before the point and trailing
  // zeros after it dropped, -0 written as 0, and exponents folded into the digits.
  const struct {
    const char* text;
    const char* written;  // empty: no number
  } forms[] = {
      {"12345678901234567890123", "12345678901234567890123"},
      {" -0.12345678901234567890 ", "-.1234567890123456789"},
      {"+1.5000000000000000000001e3", "1500.0000000000000000001"},
      {"1.25E-3", ".00125"},
      {"000.000", "0"},
      {"-0", "0"},
      {"5.", "5"},
      {"12e2", "1200"},
      {"", ""},
      {".", ""},
      {"1e", ""},
      {"1.2.3", ""},
      {"1,5", ""},
      {"- 5", ""},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.text);
    const auto d = ExactDecimal::parse(QString::fromUtf8(f.text));
    // An empty written form marks a text that must not parse, such as a lone point or a blank
    // between sign and digits.
    if (!*f.written) {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    // ASSERT ends the whole test here, since d is dereferenced next.
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->text().toStdString(), f.written);
  }
  // Strictly ascending, so each pair's expected order follows its indices. .12345678901234568 sits
  // above .1234567890123456789 although it has fewer digits.
  const char* ascending[] = {"-1e20",
                             "-12345678901234567891",
                             "-12345678901234567890",
                             "-1",
                             "-.5",
                             "0",
                             ".00001",
                             ".1234567890123456788",
                             ".1234567890123456789",
                             ".12345678901234568",
                             "1",
                             "9.99999999999999999999",
                             "10",
                             "12345678901234567890"};
  const int n = int(std::size(ascending));
  // Every ordered pair, the diagonal included, so equal values must give 0 and each comparison is
  // checked in both directions.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      SCOPED_TRACE(std::string(ascending[i]) + " vs " + ascending[j]);
      const int expected = i < j ? -1 : i > j ? 1 : 0;
      // The unqualified compare is found by argument-dependent lookup on ExactDecimal. Each parse
      // result is dereferenced, so every text in the list must parse.
      EXPECT_EQ(compare(*ExactDecimal::parse(QString::fromUtf8(ascending[i])),
                        *ExactDecimal::parse(QString::fromUtf8(ascending[j]))),
                expected);
    }
  // ofDouble writes the double with 15 significant digits: 0.1 gives .1 rather than its binary
  // expansion, and 1/3 gives fifteen 3s.
  EXPECT_EQ(ExactDecimal::ofDouble(0.1).text(), ".1");
  EXPECT_EQ(ExactDecimal::ofDouble(1.0 / 3).text(), ".333333333333333");
  // The smallest 64-bit value is spelled -9223372036854775807 - 1 because 9223372036854775808 does
  // not fit a long long literal; its text keeps every digit.
  EXPECT_EQ(ExactDecimal::ofInteger(-9223372036854775807LL - 1).text(), "-9223372036854775808");
}
