// The stand-in speaks Oracle: expressions give Oracle's documented results, and what the
// translation does not know is refused by name instead of meaning what SQLite makes of it.
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/standin.h"
#include "support/answers.h"
#include "support/standin.h"
#include "support/timezone.h"

namespace {

using vrexa::test::StandinDb;
using vrexa::test::StandinSession;

// Returns the message of a vrexa::Error thrown by the statement, or the marker text when it runs.
// Exceptions of other types reach the test. No expected code matches the marker, so a statement
// that runs when it should fail fails the contains checks.
QString errorOf(StandinSession& s, const QString& sql) {
  try {
    s.exec(sql);
  } catch (const vrexa::Error& e) {
    return e.message();
  }
  return QStringLiteral("<no error>");
}

// Members are built in declaration order, so db already exists when s opens its path. Each test
// gets its own database file.
class DialectTest : public ::testing::Test {
 protected:
  StandinDb db;
  StandinSession s{db.path(), {}, {}};
};

// Dates show as the stand-in stores them ("YYYY-MM-DD HH24:MI:SS"); NULL is a null value.
TEST_F(DialectTest, ExpressionsGiveOraclesResults) {
  // Each expression is run as SELECT expression FROM DUAL. Precedence examples: 2*3||'x' gives 6x
  // because * binds first, and 1+2||'x' gives 3x because || and + run left to right. Other
  // examples: DATE + 1.5 adds a day and twelve hours, ROUND(-2.5) gives -3 (half rounds away from
  // zero), MOD(11, 0) returns 11, and a fraction is shown without its leading zero, as .5.
  const std::pair<const char*, const char*> cases[] = {
      // || at the level of + and -, left to right; numeric division; exponents
      {"2*3||'x'", "6x"},
      {"1+2||'x'", "3x"},
      {"-1||'x'", "-1x"},
      {"10 - 2 - 3", "5"},
      {"2 + 3 * 4", "14"},
      {"7/2", "3.5"},
      {"6/3", "2"},
      {"1e3||''", "1000"},
      {"2.5E-1 * 4", "1"},
      {"0.5||''", ".5"},
      // dates: ± days, difference in days, TRUNC and ROUND
      {"DATE '2024-03-01' - 1", "2024-02-29 00:00:00"},
      {"DATE '2024-03-01' + 1.5", "2024-03-02 12:00:00"},
      {"DATE '2024-03-05' - DATE '2024-03-01'", "4"},
      {"TO_DATE('2024-03-05 18:00', 'YYYY-MM-DD HH24:MI') - DATE '2024-03-05'", "0.75"},
      {"TRUNC(TO_DATE('2024-03-05 13:45:10', 'YYYY-MM-DD HH24:MI:SS'))", "2024-03-05 00:00:00"},
      {"TRUNC(DATE '2024-03-20', 'MM')", "2024-03-01 00:00:00"},
      {"ROUND(TO_DATE('05/03/2024 12:00', 'DD/MM/YYYY HH24:MI'))", "2024-03-06 00:00:00"},
      {"ROUND(DATE '2024-03-16', 'MM')", "2024-04-01 00:00:00"},
      {"ROUND(DATE '2024-07-01', 'YYYY')", "2025-01-01 00:00:00"},
      // numbers
      {"TRUNC(15.79, 1)", "15.7"},
      {"ROUND(15.193, 1)", "15.2"},
      {"ROUND(2.675, 2)", "2.68"},
      {"ROUND(-2.5)", "-3"},
      {"TRUNC(-2.5)", "-2"},
      {"ROUND(1234.5678, -2)", "1200"},
      {"TRUNC(1299, -2)", "1200"},
      {"MOD(-11, 4)", "-3"},
      {"MOD(11, 0)", "11"},
      {"MOD(7.5, 2)", "1.5"},
      {"ROUND(5.5, 20)", "5.5"},
      {"TRUNC(0.9999999999999)", "0"},
      // conversions and their format models
      {"TO_CHAR(DATE '2024-03-05', 'DD/MM/YYYY')", "05/03/2024"},
      {"TO_CHAR(DATE '2024-03-05', 'FMDD/MM/YYYY')", "5/3/2024"},
      {"TO_CHAR(TO_DATE('2024-03-05 07:08:09', 'YYYY-MM-DD HH24:MI:SS'), 'HH24:MI:SS')",
       "07:08:09"},
      {"TO_CHAR(1234.5, '9,999.99')", " 1,234.50"},
      {"TO_CHAR(-5, '999')", "  -5"},
      {"TO_CHAR(0.5, '0.99')", " 0.50"},
      {"TO_CHAR(1.5, 'FM9990.99')", "1.5"},
      {"TO_CHAR(12345, '999')", "####"},
      {"TO_CHAR(0.5)", ".5"},
      {"TO_CHAR(0.9999999999999, '0.999999999999999')", " 0.999999999999900"},
      {"TO_DATE('5/3/2024', 'DD/MM/YYYY')", "2024-03-05 00:00:00"},
      {"TO_NUMBER('1,234.5', '9,999.9')", "1234.5"},
      {"TO_NUMBER(' 42 ')", "42"},
      // null handling and choices
      {"NVL2(NULL, 'a', 'b')", "b"},
      {"COALESCE(NULL, '', 'c')", "c"},
      {"CASE WHEN 1 = 2 THEN 'a' WHEN 2 = 2 THEN 'b' END", "b"},
      {"CASE 3 WHEN 1 THEN 'one' ELSE 'other' END", "other"},
      {"CASE WHEN 1 + 2 = '3' THEN 'y' ELSE 'n' END", "y"},
      {"CASE WHEN '9' < NVL(NULL, 10) THEN 'y' ELSE 'n' END", "y"},
      // text
      {"SUBSTR('ABCDEFG', 3, 4)", "CDEF"},
      {"SUBSTR('ABCDEFG', -3, 2)", "EF"},
      {"SUBSTR('ABC', 0, 1)", "A"},
      {"SUBSTR('ABC', 5)", "NULL"},
      {"INSTR('CORPORATE FLOOR', 'OR', 3, 2)", "14"},
      {"INSTR('CORPORATE FLOOR', 'OR', -3, 2)", "2"},
      {"LPAD('Page 1', 15, '*.')", "*.*.*.*.*Page 1"},
      {"RPAD('ab', 5, 'xy')", "abxyx"},
      {"LPAD('abc', 2)", "ab"},
      {"UPPER('ação')", "AÇÃO"},
      {"LOWER('ÇA')", "ça"},
      {"TRIM('  ab ')", "ab"},
  };
  std::vector<vrexa::test::Answer> answers;
  // The same text pairs become Answers sent to expectAnswers in a single batch.
  for (const auto& [expression, expected] : cases)
    answers.emplace_back(QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(expression)),
                         expected);
  vrexa::test::expectAnswers(s, answers);
}

TEST_F(DialectTest, SysdateArithmeticKeepsTheTimeOfDay) {
  const QDateTime now = vrexa::daytime::wallClock(QDateTime::currentDateTime());
  const auto midnight =
      vrexa::standin::parseDateText(s.value("SELECT TRUNC(SYSDATE) FROM DUAL").toString());
  const auto yesterday =
      vrexa::standin::parseDateText(s.value("SELECT SYSDATE - 1 FROM DUAL").toString());
  ASSERT_TRUE(midnight && yesterday);
  EXPECT_EQ(*midnight, vrexa::daytime::wallClock(now.date()));
  // SYSDATE - 1 must keep the time of day, landing within five seconds of a day before the test's
  // own clock. The margin covers the time between reading now and running the query.
  EXPECT_NEAR(double(now.addDays(-1).secsTo(*yesterday)), 0.0, 5.0);
}

// Oracle's own errors, where SQLite would answer null, 0 or a text.
TEST_F(DialectTest, WhatOracleRefusesFails) {
  // Example: 'x'||1+2 is read as ('x'||1)+2, so the text x1 must be read as a number, which gives
  // ORA-01722. For the two format models, the expected text is just the element the message names:
  // MON and $.
  const std::pair<const char*, const char*> cases[] = {
      {"7/0", "ORA-01476"},
      {"'x'||1+2", "ORA-01722"},
      {"'abc' * 2", "ORA-01722"},
      {"DATE '2024-01-01' + DATE '2024-01-02'", "ORA-00975"},
      {"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ORA-01847"},
      {"TO_DATE('2024-03-05 x', 'YYYY-MM-DD')", "ORA-01830"},
      {"TO_CHAR(SYSDATE, 'DD MON YYYY')", "MON"},
      {"TO_CHAR(5, '$999')", "$"},
      {"SUBSTR('a')", "ORA-00909"},
      {"CASE WHEN 1 + 2 = 'x' THEN 1 END", "ORA-01722"},
  };
  for (const auto& [expression, expected] : cases) {
    SCOPED_TRACE(expression);
    const QString error = errorOf(s, QStringLiteral("SELECT %1 FROM DUAL").arg(expression));
    // Matches by substring, so the code alone is enough. The failure output prints the full
    // message.
    EXPECT_TRUE(error.contains(QLatin1String(expected))) << error.toStdString();
    // Oracle's own error, not a construct the stand-in lacks.
    EXPECT_FALSE(error.contains(QStringLiteral("não suportada"))) << error.toStdString();
  }
}

// Constructs the translation does not know are named, never run as SQLite reads them.
TEST_F(DialectTest, UnknownConstructsAreRefusedByName) {
  // Each statement is paired with the construct name its refusal must carry. The ROWNUM cases show
  // that 3 < ROWNUM is reported as ROWNUM >, the same comparison written the other way round.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT LEVEL FROM DUAL CONNECT BY LEVEL < 3", "LEVEL"},
      {"SELECT DUMMY FROM DUAL CONNECT BY 1 = 1", "CONNECT"},
      {"SELECT SYSTIMESTAMP FROM DUAL", "SYSTIMESTAMP"},
      {"SELECT CURRENT_DATE FROM DUAL", "CURRENT_DATE"},
      {"SELECT TRUE FROM DUAL", "TRUE"},
      {"SELECT LISTAGG(DUMMY) FROM DUAL", "LISTAGG"},
      {"SELECT A.DUMMY(+) FROM DUAL A", "(+)"},
      {"SELECT COUNT(*) OVER () FROM DUAL", "OVER"},
      {"SELECT DUMMY FROM DUAL FETCH FIRST 1 ROWS ONLY", "FETCH"},
      {"SELECT ROWNUM FROM DUAL", "ROWNUM"},
      {"SELECT DUMMY FROM DUAL WHERE ROWNUM > 1", "ROWNUM >"},
      {"SELECT DUMMY FROM DUAL WHERE 3 < ROWNUM", "ROWNUM >"},
      {"SELECT DUMMY FROM DUAL WHERE 3 <= ROWNUM", "ROWNUM >="},
      {"SELECT COUNT(*) FROM DUAL A, DUAL B WHERE ROWNUM <= 1", "ROWNUM junto com"},
      {"SELECT DUMMY FROM DUAL WHERE DUMMY = 'X' OR ROWNUM < 2", "ROWNUM"},
      {"CREATE VIEW V AS SELECT 1 X FROM DUAL", "CREATE"},
      {"SELECT DUMMY FROM DUAL LIMIT 1", "LIMIT"},
      {"WITH T (X) AS (SELECT 1 FROM DUAL) SELECT X FROM T", "WITH T com lista de colunas"},
      {"WITH T AS (SELECT 1 X FROM DUAL UNION ALL SELECT X + 1 FROM T WHERE X < 3) "
       "SELECT COUNT(*) FROM T",
       "WITH T recursivo"},
  };
  for (const auto& [sql, construct] : cases) {
    SCOPED_TRACE(sql);
    const QString text = errorOf(s, QString::fromUtf8(sql));
    // Every refusal must begin with the fixed prefix and also contain the construct's name.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Construção não suportada"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(construct))) << text.toStdString();
  }
  // A statement nested 5000 parentheses deep must come back as an error whose message contains the
  // checked word, not as an answer.
  const QString deep = QString(5000, u'(') + u'1' + QString(5000, u')');
  EXPECT_TRUE(errorOf(s, QStringLiteral("SELECT %1 FROM DUAL").arg(deep)).contains("aninhada"));
}

TEST_F(DialectTest, RownumCutsTheRowsBeforeTheyAreSorted) {
  // The ids 1 to 5 are inserted as D1 to D5 into a table this test does not create, so StandinDb
  // must already provide VREXA_PEC.DESTINO_ABATE.
  for (int id = 1; id <= 5; ++id)
    s.exec(QStringLiteral("INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) "
                          "VALUES (%1, 'D%1')")
               .arg(id));
  const QString ids = QStringLiteral("SELECT ID_DESTINO_ABATE FROM VREXA_PEC.DESTINO_ABATE");
  // Wraps the id query, with the given condition, in a COUNT(*). The optional params bind named
  // placeholders such as :N.
  auto count = [&](const QString& where, const QVariantMap& params = {}) {
    return s.value(QStringLiteral("SELECT COUNT(*) FROM (%1 WHERE %2)").arg(ids, where), params)
        .toInt();
  };
  EXPECT_EQ(count("ROWNUM <= 3"), 3);
  EXPECT_EQ(count("ROWNUM < 3"), 2);
  EXPECT_EQ(count("ROWNUM = 1"), 1);
  // ROWNUM = 2 keeps nothing: each candidate that fails is not kept, so the next one is numbered 1
  // again, and no row ever reaches 2.
  EXPECT_EQ(count("ROWNUM = 2"), 0);
  // Four rows, D2 to D5, pass the SIGLA test and are numbered 1 to 4. The bound written on the
  // left still cuts at 4.
  EXPECT_EQ(count("SIGLA <> 'D1' AND 4 >= ROWNUM"), 4);
  EXPECT_EQ(count("ROWNUM <= :N", {{"N", 2}}), 2);
  // The top two of a sorted subquery, and a sort of the first rows met.
  QSqlQuery top = s.exec(QStringLiteral("SELECT * FROM (%1 ORDER BY ID_DESTINO_ABATE DESC) WHERE "
                                        "ROWNUM <= 2")
                             .arg(ids));
  QStringList got;
  while (top.next()) got << top.value(0).toString();
  EXPECT_EQ(got, (QStringList{"5", "4"}));
  // With the cut and the ORDER BY in the same block, the first two rows met are kept and then
  // sorted. The count is 2 whichever rows those are.
  EXPECT_EQ(s.value(QStringLiteral("SELECT COUNT(*) FROM (%1 WHERE ROWNUM <= 2 ORDER BY "
                                   "ID_DESTINO_ABATE)")
                        .arg(ids))
                .toInt(),
            2);
  // Top N: a sorted, grouped subquery cut by ROWNUM; and a sort of the first rows met by a
  // qualified column.
  QSqlQuery topGroups =
      s.exec(QStringLiteral("SELECT SIGLA FROM (SELECT SIGLA, COUNT(*) N FROM "
                            "VREXA_PEC.DESTINO_ABATE GROUP BY SIGLA ORDER BY "
                            "COUNT(*) DESC, SIGLA DESC) WHERE ROWNUM <= 2"));
  got.clear();
  while (topGroups.next()) got << topGroups.value(0).toString();
  EXPECT_EQ(got, (QStringList{"D5", "D4"}));
  // Which two rows come first is not fixed. So only the size is checked, and descending order is
  // checked by reading the list back to front with is_sorted.
  QSqlQuery firstSorted =
      s.exec(QStringLiteral("SELECT D.SIGLA FROM VREXA_PEC.DESTINO_ABATE D "
                            "WHERE ROWNUM <= 2 ORDER BY D.SIGLA DESC"));
  got.clear();
  while (firstSorted.next()) got << firstSorted.value(0).toString();
  EXPECT_EQ(got.size(), 2);
  EXPECT_TRUE(std::is_sorted(got.rbegin(), got.rend()));
}

// Factored subqueries, at the top and inside a condition, each named again as often as needed.
TEST_F(DialectTest, FactoredSubqueriesAreReadAsOracleReadsThem) {
  for (int id = 1; id <= 4; ++id)
    s.exec(QStringLiteral("INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) "
                          "VALUES (%1, 'D%1')")
               .arg(id));
  // PARES holds the even ids 2 and 4, and MAIOR holds their maximum, 4. Crossing two rows with one
  // gives COUNT 2 and MIN(M) 4, hence 2/4.
  EXPECT_EQ(s.value("WITH PARES AS (SELECT ID_DESTINO_ABATE ID FROM VREXA_PEC.DESTINO_ABATE "
                    "WHERE MOD(ID_DESTINO_ABATE, 2) = 0), MAIOR AS (SELECT MAX(ID) M FROM PARES) "
                    "SELECT COUNT(*) || '/' || MIN(M) FROM PARES, MAIOR")
                .toString(),
            QStringLiteral("2/4"));
  // A column named as its query is no recursion.
  EXPECT_EQ(s.value("WITH MAIOR AS (SELECT MAX(ID_DESTINO_ABATE) MAIOR FROM "
                    "VREXA_PEC.DESTINO_ABATE) SELECT MAIOR FROM MAIOR")
                .toInt(),
            4);
  // A WITH inside an IN subquery: T yields 3, so exactly one of ids 1 to 4 matches.
  EXPECT_EQ(s.value("SELECT COUNT(*) FROM VREXA_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE IN "
                    "(WITH T AS (SELECT 3 X FROM DUAL) SELECT X FROM T)")
                .toInt(),
            1);
}

// A DATE has no time zone: where the local clock skipped midnight (a daylight-saving start) or
// ran an hour twice (its end), days still count as whole days of 24 hours.
TEST_F(DialectTest, DatesCountWholeDaysAcrossDaylightSavingChanges) {
  // inZone lives until the end of the test, so every statement below runs under
  // kDaylightSavingZone.
  const vrexa::test::ScopedTimeZone inZone(vrexa::test::kDaylightSavingZone);
  const std::pair<const char*, const char*> cases[] = {
      {"DATE '2018-11-03' + 1", "2018-11-04 00:00:00"},
      {"DATE '2018-11-04' - 1", "2018-11-03 00:00:00"},
      {"DATE '2018-11-03' + 1.5", "2018-11-04 12:00:00"},
      {"DATE '2018-11-05' - DATE '2018-11-03'", "2"},
      {"DATE '2019-02-16' + 1", "2019-02-17 00:00:00"},
      {"DATE '2019-02-18' - DATE '2019-02-16'", "2"},
      {"TO_DATE('04/11/2018', 'DD/MM/YYYY')", "2018-11-04 00:00:00"},
      {"TRUNC(TO_DATE('2018-11-04 13:45', 'YYYY-MM-DD HH24:MI'))", "2018-11-04 00:00:00"},
      {"ROUND(TO_DATE('03/11/2018 12:00', 'DD/MM/YYYY HH24:MI'))", "2018-11-04 00:00:00"},
      {"TO_CHAR(DATE '2018-11-04', 'DD/MM/YYYY HH24:MI')", "04/11/2018 00:00"},
  };
  std::vector<vrexa::test::Answer> answers;
  for (const auto& [expression, expected] : cases)
    answers.emplace_back(QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(expression)),
                         expected);
  vrexa::test::expectAnswers(s, answers);
}

}  // namespace
