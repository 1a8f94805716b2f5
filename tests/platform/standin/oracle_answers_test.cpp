// Statements the stand-in answers as Oracle does or refuses as Oracle does, one table per kind.
// Rows go in unsorted, so a sort that runs at the wrong moment shows.
#include <gtest/gtest.h>

#include "support/answers.h"
#include "support/standin.h"

namespace {

using vrexa::test::StandinDb;
using vrexa::test::StandinSession;

class OracleAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sql : {
             "CREATE TABLE Q (N NUMBER(6,0), NOME VARCHAR2(20))",
             "INSERT INTO Q (N, NOME) VALUES (2, 'b')",
             "INSERT INTO Q (N, NOME) VALUES (1, 'a')",
             "CREATE TABLE R (V NUMBER(6,0), W NUMBER(6,2))",
             "INSERT INTO R (V, W) VALUES (5, 0.5)",
             "INSERT INTO R (V, W) VALUES (3, 0.25)",
             "INSERT INTO R (V, W) VALUES (9, 1)",
             "INSERT INTO R (V, W) VALUES (1, 2)",
             "INSERT INTO R (V, W) VALUES (7, 0.1)",
         })
      s.exec(QString::fromUtf8(sql));
  }

  void check(const std::vector<vrexa::test::Answer>& answers) {
    vrexa::test::expectAnswers(s, answers);
  }

  StandinDb db;
  StandinSession s{db.path(), {}, {}};
};

// A quoted name is that name exactly, never a text; an unknown one is Oracle's ORA-00904.
TEST_F(OracleAnswersTest, QuotedIdentifiers) {
  check({
      {"SELECT \"NOCOL\" FROM Q", "ORA-00904"},
      // Oracle lists a USING column first, SQLite where the left table has it
      {"SELECT * FROM Q A JOIN Q B USING (N)", "Construção não suportada"},
      {"SELECT N, A.NOME FROM Q A JOIN Q B USING (N) ORDER BY 1", "1:a,2:b"},
      {"SELECT N FROM Q ORDER BY \"NOCOL\"", "ORA-00904"},
      {"SELECT \"x\" FROM DUAL", "ORA-00904"},
      {"SELECT \"n\" FROM Q", "ORA-00904"},
      {"SELECT NOCOL FROM Q", "ORA-00904"},
      {"SELECT Q.\"Nome\" FROM Q", "ORA-00904"},
      {"SELECT NOME FROM (SELECT NOME \"Nome\" FROM Q)", "ORA-00904"},
      {"SELECT X.N FROM Q", "ORA-00904"},
      {"SELECT \"N\" FROM Q WHERE N = 1", "1"},
      {"SELECT \"NOME\" FROM Q WHERE \"N\" = 2", "b"},
      {"SELECT \"Nome\" FROM (SELECT NOME \"Nome\" FROM Q WHERE N = 2)", "b"},
      {"SELECT n FROM q WHERE nome = 'a'", "1"},
      {"SELECT \"COUNT(*)\" FROM (SELECT COUNT(*) FROM Q)", "2"},
      {"SELECT A.N FROM Q A, Q B WHERE A.N = B.N AND N = 1", "ORA-00918"},
  });
}

// The tables are read again after the schema changes, and a statement translated before is
// translated again.
TEST_F(OracleAnswersTest, NamesFollowSchemaChanges) {
  s.exec(QStringLiteral("CREATE TABLE NOVA (A NUMBER)"));
  check({{"SELECT B FROM NOVA", "ORA-00904"}});
  s.exec(QStringLiteral("DROP TABLE NOVA"));
  s.exec(QStringLiteral("CREATE TABLE NOVA (B NUMBER)"));
  check({{"SELECT B FROM NOVA", ""}});
}

// ROWNUM cuts the first rows met; an ORDER BY of the same block sorts only those.
TEST_F(OracleAnswersTest, RownumCutsBeforeTheSort) {
  check({
      {"SELECT V FROM R WHERE ROWNUM <= 3 ORDER BY V", "3,5,9"},
      {"SELECT V FROM R WHERE ROWNUM <= 3 ORDER BY V DESC", "9,5,3"},
      {"SELECT V FROM R WHERE ROWNUM < 3 ORDER BY 1", "3,5"},
      {"SELECT R.V FROM R WHERE ROWNUM <= 3 ORDER BY R.V", "3,5,9"},
      {"SELECT V FROM (SELECT V FROM R WHERE ROWNUM <= 2 ORDER BY V)", "3,5"},
      {"SELECT * FROM (SELECT V FROM R ORDER BY V) WHERE ROWNUM <= 2", "1,3"},
      {"SELECT V FROM R WHERE ROWNUM <= 2 UNION ALL SELECT V FROM R WHERE V = 1 ORDER BY 1",
       "1,3,5"},
      // by a value the select list does not show: carried out of the cut, left out of the result
      {"SELECT V FROM R WHERE ROWNUM <= 3 ORDER BY W", "3,5,9"},
      {"SELECT R.V, W * 2 FROM R WHERE ROWNUM <= 4 ORDER BY R.W DESC", "1:4,9:2,5:1,3:0.5"},
      {"SELECT V FROM R WHERE ROWNUM <= 3 ORDER BY -V", "9,5,3"},
      // a qualified name is that table's column, not a select item of the same name
      {"SELECT R.W V FROM R, Q WHERE Q.N = 1 AND ROWNUM <= 4 ORDER BY R.V", "2,0.25,0.5,1"},
      {"SELECT A.V, B.V FROM R A, R B WHERE ROWNUM <= 3 ORDER BY A.W", "Construção não suportada"},
      // a bound beyond every row keeps them all
      {"SELECT V FROM R WHERE ROWNUM <= 1e30 ORDER BY V", "1,3,5,7,9"},
  });
}

// ROWNUM numbers the rows before they are grouped, made distinct or aggregated.
TEST_F(OracleAnswersTest, RownumCutsBeforeGrouping) {
  check({
      {"SELECT COUNT(*) FROM R WHERE ROWNUM <= 3", "3"},
      {"SELECT COUNT(*) FROM R WHERE V > 100 AND ROWNUM = 1", "0"},
      {"SELECT SUM(V) FROM R WHERE ROWNUM <= 2", "8"},
      {"SELECT MIN(X.V), MAX(X.W) FROM R X WHERE ROWNUM <= 2", "3:0.5"},
      {"SELECT DISTINCT CEIL(W) FROM R WHERE ROWNUM <= 3 ORDER BY 1", "1"},
      {"SELECT CEIL(W), COUNT(*) FROM R WHERE ROWNUM <= 4 GROUP BY CEIL(W) ORDER BY 1", "1:3,2:1"},
      {"SELECT CEIL(W) FROM R WHERE ROWNUM <= 4 GROUP BY CEIL(W) HAVING COUNT(*) > 1", "1"},
      // the cut in a subquery that reads the query around it
      {"SELECT (SELECT COUNT(*) FROM R I WHERE I.V > O.N * 5 AND ROWNUM = 1) FROM Q O "
       "ORDER BY O.N",
       "1,0"},
      {"SELECT COUNT(*) FROM R, Q WHERE ROWNUM <= 2", "Construção não suportada"},
      // the cut rows' view has no ROWID to give
      {"SELECT COUNT(ROWID) FROM R WHERE ROWNUM <= 2", "Construção não suportada"},
  });
}

// What Oracle refuses is refused, with Oracle's error.
TEST_F(OracleAnswersTest, RejectionsOracleMakes) {
  check({
      {"SELECT (SELECT V FROM R) FROM DUAL", "ORA-01427"},
      {"SELECT N FROM Q WHERE N = (SELECT V FROM R WHERE V > 2)", "ORA-01427"},
      {"SELECT (SELECT V FROM R WHERE V = 9) FROM DUAL", "9"},
      {"SELECT (SELECT V FROM R WHERE V = 4) FROM DUAL", "NULL"},
      {"SELECT (SELECT V FROM R WHERE ROWNUM = 1) FROM DUAL", "5"},
      {"SELECT (SELECT MAX(V) FROM R) FROM DUAL", "9"},
      {"SELECT NOME, COUNT(*) FROM Q GROUP BY N", "ORA-00979"},
      {"SELECT N + 1, COUNT(*) FROM Q GROUP BY N", "2:1,3:1"},
      {"SELECT V, COUNT(*) FROM R", "ORA-00937"},
      {"SELECT 1E400 FROM DUAL", "ORA-01426"},
      {"SELECT COUNT(*) FROM R WHERE V < 1E126", "ORA-01426"},
      {"SELECT N FROM Q GROUP BY N HAVING NOME = 'a'", "ORA-00979"},
      {"SELECT N FROM Q GROUP BY N ORDER BY NOME", "ORA-00979"},
      {"SELECT N, COUNT(*) FROM Q GROUP BY N ORDER BY COUNT(*) DESC, 1", "1:1,2:1"},
      {"SELECT N AS K FROM Q GROUP BY N ORDER BY K DESC", "2,1"},
      {"SELECT COUNT(*) FROM Q ORDER BY N", "ORA-00937"},
      {"SELECT N FROM Q UNION SELECT NOME FROM Q", "ORA-01790"},
      {"SELECT 1 FROM DUAL UNION SELECT 'a' FROM DUAL", "ORA-01790"},
      {"SELECT N, NOME FROM Q UNION SELECT N FROM Q", "ORA-01789"},
      {"SELECT 1 = 1 FROM DUAL", "ORA-00923"},
      {"SELECT CASE WHEN N = 1 THEN N ELSE NOME END FROM Q", "ORA-00932"},
      {"SELECT NVL(1 = 1, 0) FROM DUAL", "ORA-00907"},
      {"SELECT N FROM Q WHERE N", "ORA-00920"},
  });
}

// A text compared with a number is read as a number; a CHAR compares blank-padded; LIKE tells
// upper from lower case.
TEST_F(OracleAnswersTest, ConversionsInComparisons) {
  s.exec(QStringLiteral("CREATE TABLE C (T VARCHAR2(10), CH CHAR(4))"));
  for (const char* row : {"('05', 'ab')", "('6', 'cd')", "('5', 'ab')"})
    s.exec(QStringLiteral("INSERT INTO C (T, CH) VALUES %1").arg(QString::fromUtf8(row)));
  check({
      {"SELECT COUNT(*) FROM C WHERE T = 5", "2"},
      {"SELECT COUNT(*) FROM C WHERE 5 = T", "2"},
      {"SELECT COUNT(*) FROM C WHERE T IN (5, 7)", "2"},
      {"SELECT COUNT(*) FROM C WHERE T BETWEEN 4 AND 5", "2"},
      {"SELECT COUNT(*) FROM C WHERE T > 5", "1"},
      {"SELECT COUNT(*) FROM C WHERE CH = 'ab'", "2"},
      {"SELECT COUNT(*) FROM C WHERE CH = 'ab  '", "2"},
      {"SELECT COUNT(*) FROM C WHERE 'abc' LIKE 'A%'", "0"},
      {"SELECT COUNT(*) FROM C WHERE CH LIKE 'AB%'", "0"},
  });
  s.exec(QStringLiteral("INSERT INTO C (T, CH) VALUES ('x', 'ef')"));
  check({{"SELECT COUNT(*) FROM C WHERE T = 5", "ORA-01722"}});
}

// DECODE, NVL and NVL2 take the type of their first possible result and convert the one they
// give to it; CASE, COALESCE and NULLIF convert nothing; a date meets a text, never a number;
// two literals compare blank-padded, as CHARs.
TEST_F(OracleAnswersTest, ResultTypesAndImplicitConversions) {
  check({
      {"SELECT DECODE(2, 1, 1, 'x') FROM DUAL", "ORA-01722"},
      {"SELECT DECODE(1, 1, 1, 'x') FROM DUAL", "1"},
      {"SELECT DECODE(2, 1, 1, '7') + 1 FROM DUAL", "8"},
      {"SELECT DECODE(1, '1', 'y', 'n') FROM DUAL", "y"},
      {"SELECT DECODE('a', 1, 'y', 'n') FROM DUAL", "ORA-01722"},
      {"SELECT DECODE(V * 2, 0, 'zero', V * 2) FROM R ORDER BY 1", "10,14,18,2,6"},
      {"SELECT DECODE(V, 5, NULL, V) FROM R WHERE V > 4 ORDER BY 1", "7,9,NULL"},
      {"SELECT DECODE(SYSDATE, 1, 'y', 'n') FROM DUAL", "ORA-00932"},
      {"SELECT NVL(MAX(V * 0) + NULL, 'x') FROM R", "ORA-01722"},
      {"SELECT NVL(MAX(V * 0) + NULL, '3') + 1 FROM R", "4"},
      {"SELECT NVL(NOME, 0) FROM Q ORDER BY 1", "a,b"},
      {"SELECT NVL(DATE '2024-03-05', 1) FROM DUAL", "ORA-00932"},
      {"SELECT NVL2(N, 'x', N) FROM Q ORDER BY 1", "x,x"},
      {"SELECT NVL(NULL, 1) + 1 FROM DUAL", "2"},
      {"SELECT GREATEST('10', 9) FROM DUAL", "9"},
      {"SELECT GREATEST(1, '2') + 1 FROM DUAL", "3"},
      {"SELECT LEAST(2, 'x') FROM DUAL", "ORA-01722"},
      {"SELECT GREATEST(SYSDATE, 1) FROM DUAL", "ORA-00932"},
      {"SELECT LEAST(DATE '2024-03-05', '01/03/2024') FROM DUAL", "2024-03-01 00:00:00"},
      {"SELECT CASE 1 WHEN '1' THEN 1 END FROM DUAL", "ORA-00932"},
      {"SELECT CASE N WHEN 1 THEN 'um' WHEN 2 THEN 'dois' END FROM Q ORDER BY 1", "dois,um"},
      {"SELECT NULLIF(NULL, 1) FROM DUAL", "ORA-00932"},
      {"SELECT NULLIF(1, 'a') FROM DUAL", "ORA-00932"},
      {"SELECT COALESCE(1, 'x') FROM DUAL", "ORA-00932"},
      {"SELECT COALESCE(NULL, 2, 3) FROM DUAL", "2"},
      {"SELECT COUNT(*) FROM DUAL WHERE SYSDATE > 5", "ORA-00932"},
      {"SELECT COUNT(*) FROM DUAL WHERE 5 BETWEEN SYSDATE AND SYSDATE", "ORA-00932"},
      {"SELECT COUNT(*) FROM DUAL WHERE DATE '2024-03-05' > '01/01/2030'", "0"},
      {"SELECT COUNT(*) FROM DUAL WHERE DATE '2024-03-05' > '01/01/2000'", "1"},
      {"SELECT COUNT(*) FROM DUAL WHERE DATE '2024-03-05' IN ('05/03/2024')", "1"},
      {"SELECT COUNT(*) FROM DUAL WHERE DATE '2024-03-05' = 'amanhã'", "ORA-01861"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'a ' = 'a'", "1"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'a ' > 'a'", "0"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'a ' IN ('b', 'a')", "1"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'b ' BETWEEN 'a' AND 'b'", "1"},
      {"SELECT COUNT(*) FROM Q WHERE NOME IN ('a ', 'b ')", "0"},
      {"SELECT COUNT(*) FROM Q WHERE NOME = 'a '", "0"},
  });
}

// Syntax Oracle refuses is refused with its code; what it takes is taken.
TEST_F(OracleAnswersTest, SyntaxOracleRefusesAndTakes) {
  const QString name128(128, u'A');
  check({
      {"SELECT 1 FROM DUAL AS D", "ORA-00933"},
      {"SELECT D.DUMMY FROM DUAL D", "X"},
      {"SELECT 1 AS UM FROM DUAL", "1"},
      {"SELECT N FROM Q WHERE N IN (SELECT V FROM R ORDER BY V)", "ORA-00907"},
      {"SELECT N FROM Q WHERE N IN (SELECT V FROM R) ORDER BY N", "1"},
      {"CREATE TABLE P1 (K NUMBER, DATE DATE)", "ORA-00904"},
      {"CREATE TABLE P2 (K NUMBER, comment VARCHAR2(9))", "ORA-00904"},
      {"CREATE TABLE P3 (K NUMBER(6,0), D DATE, UNIQUE (K), CHECK (K > 0))", ""},
      {"CREATE TABLE P5 AS SELECT N FROM Q", ""},
      {"SELECT MAX(COUNT(*)) FROM Q", "ORA-00978"},
      {"SELECT MAX(COUNT(*)) FROM R GROUP BY V - MOD(V, 4)", "2"},
      {"SELECT MIN(SUM(W)) M, MAX(COUNT(*)) + 1 FROM R GROUP BY V - MOD(V, 4)", "0.6:3"},
      {"SELECT MAX(COUNT(*)) FROM R WHERE V > 100 GROUP BY V", "NULL"},
      {"SELECT (SELECT MAX(COUNT(*)) FROM R GROUP BY W) FROM DUAL", "1"},
      {"SELECT V, MAX(COUNT(*)) FROM R GROUP BY V", "ORA-00937"},
      {"SELECT MAX(COUNT(*)), COUNT(*) FROM R GROUP BY V", "Construção não suportada"},
      {"SELECT MAX(MIN(COUNT(*))) FROM R GROUP BY V", "ORA-00935"},
      {"SELECT SUM(NVL(COUNT(*), 0)) FROM Q", "ORA-00978"},
      {"SELECT (SELECT COUNT(*) FROM R) + COUNT(*) FROM Q", "7"},
      {"SELECT NVL(1) FROM DUAL", "ORA-00909"},
      {"SELECT DECODE(1, 2) FROM DUAL", "ORA-00909"},
      {"SELECT SUM(*) FROM R", "Construção não suportada"},
      {"SELECT UPPER(DISTINCT NOME) FROM Q", "Construção não suportada"},
      {"SELECT SEM_TAL(1) FROM DUAL", "Construção não suportada"},
      {"SELECT COUNT(DISTINCT V - MOD(V, 4)), SUM(V) + AVG(W) FROM R", "3:25.77"},
  });
  check({{QStringLiteral("SELECT 1 %1 FROM DUAL").arg(name128), "1"},
         {QStringLiteral("SELECT 1 %1B FROM DUAL").arg(name128), "ORA-00972"},
         {QStringLiteral("SELECT 1 \"%1\" FROM DUAL").arg(QString(64, QChar(0xe7))), "1"},
         {QStringLiteral("SELECT 1 \"%1\" FROM DUAL").arg(QString(65, QChar(0xe7))), "ORA-00972"},
         {QStringLiteral("SELECT COUNT(*) FROM R WHERE V IN (%1)")
              .arg(QStringList(1000, QStringLiteral("5")).join(u',')),
          "1"},
         {QStringLiteral("SELECT COUNT(*) FROM R WHERE V IN (%1)")
              .arg(QStringList(1001, QStringLiteral("5")).join(u',')),
          "ORA-01795"}});
}

// Texts no Oracle statement could be, and statements too large or too deep to read without
// taking the host's stack or memory, are refused with a message.
TEST_F(OracleAnswersTest, StatementsThatCouldBreakItAreRefused) {
  const auto chain = [](const char* link, int n) {
    QString out;
    for (int i = 0; i < n; ++i) out += QLatin1String(link);
    return out;
  };
  check({
      {QStringLiteral("SELECT 1") + chain(" + 1", 8000) + QStringLiteral(" FROM DUAL"),
       "Construção não suportada"},
      {QStringLiteral("SELECT 2") + chain(" * 2", 8000) + QStringLiteral(" FROM DUAL"),
       "Construção não suportada"},
      {QStringLiteral("SELECT 1 FROM DUAL WHERE 1 = 1") + chain(" OR 1 = 1", 8000),
       "Construção não suportada"},
      {QStringLiteral("SELECT 1 FROM DUAL WHERE 1 = 1") + chain(" AND 1 = 1", 8000),
       "Construção não suportada"},
      {QStringLiteral("SELECT ") + chain("(", 8000) + u'1' + chain(")", 8000) +
           QStringLiteral(" FROM DUAL"),
       "Construção não suportada"},
      {QStringLiteral("SELECT COUNT(*) FROM DUAL WHERE 1 = 1") + chain(" AND 1 = 1", 300), "1"},
      {QStringLiteral("SELECT LENGTH('x'") + chain(" || 'x'", 300) + QStringLiteral(") FROM DUAL"),
       "301"},
      {QStringLiteral("SELECT NULL") + chain(" || NULL", 250) + QStringLiteral(" || 'a' FROM DUAL"),
       "a"},
      {QStringLiteral("SELECT 'x' FROM DUAL WHERE 1 IN (%1)")
           .arg(QStringList(1000, QString(300, u'9')).join(u',')),
       "Construção não suportada"},
      {"SELECT VREXA_PEC.\"HISTORICO_ABERTURA_CAMARA FROM DUAL", "ORA-01740"},
      {"SELECT \"\"\" FROM DUAL", "ORA-01740"},
      {"SELECT \"\" FROM DUAL", "ORA-01741"},
      {"SELECT 1 \"A\"\"B\" FROM DUAL", "Construção não suportada"},
      {"SELECT 'abc FROM DUAL", "ORA-01756"},
      {"CREATE TABLE \"P4 (K NUMBER)", "ORA-01740"},
      // a suite table's name in quotes holding what would be a parameter and a literal
      {"SELECT VREXA_PEC.\"HIS:ORIEL'X\" FROM DUAL", "Construção não suportada"},
      {"SELECT * FROM VREXA_PEC.\"A'B\"", "Construção não suportada"},
      {"SELECT VREXA_PEC.\"A B\".* FROM DUAL", "Construção não suportada"},
      {"SELECT COUNT(*) FROM VREXA_PEC.\"DESTINO_ABATE\"", "0"},
  });
}

// A value stored in a declared column takes that column's type, or is refused as Oracle
// refuses it.
TEST_F(OracleAnswersTest, DeclaredTypesOnInsertAndUpdate) {
  s.exec(QStringLiteral("CREATE TABLE D (K NUMBER(3), N NUMBER(5,2), V VARCHAR2(3), C CHAR(3))"));
  check({
      {"INSERT INTO D (K, N) VALUES (1, 123.456)", ""},
      {"SELECT N FROM D WHERE K = 1", "123.46"},
      {"INSERT INTO D (K) VALUES (12.6)", ""},
      {"SELECT COUNT(*) FROM D WHERE K = 13", "1"},
      {"INSERT INTO D (K) VALUES (1000)", "ORA-01438"},
      {"INSERT INTO D (K, N) VALUES (2, 1234.5)", "ORA-01438"},
      {"INSERT INTO D (K, V) VALUES (3, 'abcd')", "ORA-12899"},
      {"INSERT INTO D (K, N) VALUES (4, 'abc')", "ORA-01722"},
      {"INSERT INTO D (K, V, C) VALUES (5, 0.5, 'a')", ""},
      {"SELECT V || '|' || C || '|' FROM D WHERE K = 5", ".5|a  |"},
      {"UPDATE D SET V = 'abcd' WHERE K = 5", "ORA-12899"},
      {"UPDATE D SET N = 999.999 WHERE K = 5", "ORA-01438"},
      {"INSERT INTO D (K, V) SELECT 6, 'abcd' FROM DUAL", "ORA-12899"},
      {"INSERT INTO D (K, N) SELECT 7, 1.005 FROM DUAL UNION ALL SELECT 8, 2 FROM DUAL", ""},
      {"SELECT K || '=' || N FROM D WHERE K IN (7, 8) ORDER BY K", "7=1.01,8=2"},
  });
}

// Oracle's functions, with their NULL behaviour, and decimal arithmetic.
TEST_F(OracleAnswersTest, FunctionsAndDecimals) {
  check({
      {"SELECT EXTRACT(YEAR FROM DATE '2024-03-05') FROM DUAL", "2024"},
      {"SELECT EXTRACT(MONTH FROM DATE '2024-03-05') FROM DUAL", "3"},
      {"SELECT EXTRACT(DAY FROM DATE '2024-03-05') FROM DUAL", "5"},
      {"SELECT EXTRACT(HOUR FROM DATE '2024-03-05') FROM DUAL", "Construção não suportada"},
      {"SELECT NULLIF(1, 1) FROM DUAL", "NULL"},
      {"SELECT NULLIF(1, 2) FROM DUAL", "1"},
      {"SELECT ABS(-2.5) FROM DUAL", "2.5"},
      {"SELECT SIGN(-3) FROM DUAL", "-1"},
      {"SELECT CEIL(1.2) FROM DUAL", "2"},
      {"SELECT FLOOR(-1.2) FROM DUAL", "-2"},
      {"SELECT GREATEST(1, 3, 2) FROM DUAL", "3"},
      {"SELECT LEAST('b', 'a') FROM DUAL", "a"},
      {"SELECT GREATEST(1, NULL) FROM DUAL", "NULL"},
      {"SELECT LENGTH('abc') FROM DUAL", "3"},
      {"SELECT LENGTH('') FROM DUAL", "NULL"},
      {"SELECT REPLACE('abcabc', 'b') FROM DUAL", "acac"},
      {"SELECT REPLACE('abc', 'b', 'xy') FROM DUAL", "axyc"},
      {"SELECT LTRIM('xxabc', 'x') FROM DUAL", "abc"},
      {"SELECT RTRIM('abcyy', 'y') FROM DUAL", "abc"},
      {"SELECT CONCAT('a', NULL) FROM DUAL", "a"},
      {"SELECT ADD_MONTHS(DATE '2024-01-31', 1) FROM DUAL", "2024-02-29 00:00:00"},
      {"SELECT LAST_DAY(DATE '2024-02-10') FROM DUAL", "2024-02-29 00:00:00"},
      {"SELECT MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-02-29') FROM DUAL", "1"},
      {"SELECT SUM(W) FROM R", "3.85"},
      {"SELECT AVG(W) FROM R", "0.77"},
      {"SELECT COUNT(*) FROM DUAL WHERE 0.1 + 0.2 = 0.3", "1"},
      {"SELECT 123456789012345678 FROM DUAL", "123456789012345678"},
      {"SELECT 0.123456789012345 FROM DUAL", "0.123456789012345"},
  });
}

// A literal of more digits than a double holds keeps them where it is shown or compared, and is
// refused wherever they would be lost.
TEST_F(OracleAnswersTest, LongLiterals) {
  for (const char* sql : {
           "CREATE TABLE L (N NUMBER, T VARCHAR2(40))",
           "INSERT INTO L (N, T) VALUES (123456789012345678, '12345678901234567890')",
           "INSERT INTO L (N, T) VALUES (0.123456789012346, '0.12345678901234567890')",
           "INSERT INTO L (N, T) VALUES (2, '-5')",
       })
    s.exec(QString::fromUtf8(sql));
  check({
      // Shown as Oracle writes the number.
      {"SELECT 12345678901234567890123 FROM DUAL", "12345678901234567890123"},
      {"SELECT 0.12345678901234567890 X, -1.5000000000000000000001E3 FROM DUAL",
       ".1234567890123456789:-1500.0000000000000000001"},
      {"SELECT 1234567890123456789 FROM DUAL", "1234567890123456789"},
      // Compared digit by digit, with a number, a text read as one, or another long literal.
      {"SELECT COUNT(*) FROM DUAL WHERE 0.1234567890123456 > 0.1234567890123455", "1"},
      {"SELECT COUNT(*) FROM DUAL WHERE 12345678901234567891 = 12345678901234567890", "0"},
      {"SELECT N FROM L WHERE N < 123456789012345678.5 ORDER BY N",
       "0.123456789012346,2,123456789012345678"},
      {"SELECT N FROM L WHERE N > 123456789012345677.5", "123456789012345678"},
      {"SELECT N FROM L WHERE N = 0.1234567890123460000001", ""},
      {"SELECT N FROM L WHERE -N <= -(0.1234567890123459999) ORDER BY N",
       "0.123456789012346,2,123456789012345678"},
      {"SELECT T FROM L WHERE T = 12345678901234567890", "12345678901234567890"},
      {"SELECT T FROM L WHERE T = 12345678901234567891", ""},
      {"SELECT T FROM L WHERE 0.1234567890123456789 = T", "0.12345678901234567890"},
      {"SELECT N FROM L WHERE NULL = 12345678901234567890", ""},
      // Anywhere else the digits would be lost: refused, or Oracle's own error.
      {"SELECT 12345678901234567890 + 1 FROM DUAL", "Construção não suportada"},
      {"SELECT N FROM L WHERE N IN (12345678901234567890, 2)", "Construção não suportada"},
      {"SELECT X FROM (SELECT 12345678901234567890 X FROM DUAL)", "Construção não suportada"},
      {"INSERT INTO L (N) VALUES (12345678901234567890)", "Construção não suportada"},
      {"SELECT 1234567890123456789012345678901234567890 FROM DUAL", "Construção não suportada"},
      {"SELECT COUNT(*) FROM DUAL WHERE SYSDATE = 12345678901234567890", "ORA-00932"},
      {"SELECT COUNT(*) FROM DUAL WHERE 'abc' < 0.12345678901234567890", "ORA-01722"},
  });
}

// The old outer-join operator: the (+) side may have no row; the forms Oracle refuses fail.
TEST_F(OracleAnswersTest, OldOuterJoinOperator) {
  check({
      {"SELECT R.V, Q.NOME FROM R, Q WHERE R.V = Q.N(+) ORDER BY R.V",
       "1:a,3:NULL,5:NULL,7:NULL,9:NULL"},
      {"SELECT R.V, Q.NOME FROM R, Q WHERE Q.N(+) = R.V AND Q.NOME(+) = 'b' AND R.V < 4 "
       "ORDER BY R.V",
       "1:NULL,3:NULL"},
      {"SELECT COUNT(*) FROM Q A, R, Q B WHERE A.N = R.V(+) AND R.V = B.N(+)", "2"},
      {"SELECT R.V FROM R, Q WHERE R.V = Q.N(+) OR R.V = 1", "ORA-01719"},
      {"SELECT R.V FROM R, Q WHERE Q.N(+) IN (1, 2)", "ORA-01719"},
      {"SELECT R.V FROM R, Q WHERE R.V(+) = Q.N(+)", "ORA-01468"},
      {"SELECT R.V FROM R, Q WHERE R.V = Q.N(+) AND Q.N = R.V(+)", "ORA-01416"},
      {"SELECT R.V FROM R JOIN Q ON R.V = Q.N(+)", "ORA-25156"},
      {"SELECT R.V FROM R, Q WHERE Q.N(+) = (SELECT 1 FROM DUAL)", "ORA-01799"},
  });
}

// A foreign key holds both ways, with Oracle's code for the side that breaks it; ON DELETE
// CASCADE and SET NULL carry out their action, and a refused statement leaves every row as it
// was.
TEST_F(OracleAnswersTest, ForeignKeysHold) {
  for (const char* sql : {
           "CREATE TABLE PAI (K NUMBER(6) PRIMARY KEY)",
           "CREATE TABLE FILHO (ID NUMBER PRIMARY KEY, K NUMBER(6) REFERENCES PAI ON DELETE "
           "CASCADE)",
           "CREATE TABLE NETO (ID NUMBER PRIMARY KEY, F NUMBER REFERENCES FILHO (ID))",
           "CREATE TABLE SOLTO (ID NUMBER PRIMARY KEY, K NUMBER REFERENCES PAI ON DELETE SET NULL)",
           "CREATE TABLE DUPLA (A NUMBER, B NUMBER, PRIMARY KEY (A, B))",
           "CREATE TABLE PARTE (A NUMBER, B NUMBER, FOREIGN KEY (B, A) REFERENCES DUPLA (B, A))",
           "CREATE TABLE CHEFIA (ID NUMBER PRIMARY KEY, CHEFE NUMBER REFERENCES CHEFIA)",
           "INSERT INTO PAI (K) VALUES (1)",
           "INSERT INTO PAI (K) VALUES (2)",
           "INSERT INTO FILHO (ID, K) VALUES (10, 1)",
           "INSERT INTO NETO (ID, F) VALUES (100, 10)",
           "INSERT INTO SOLTO (ID, K) VALUES (20, 2)",
           "INSERT INTO DUPLA (A, B) VALUES (1, 2)",
       })
    s.exec(QString::fromUtf8(sql));
  check({
      {"INSERT INTO FILHO (ID, K) VALUES (11, 3)",
       "ORA-02291: restrição de integridade (\"FILHO\".\"K\") violada - chave mãe não localizada"},
      {"INSERT INTO FILHO (ID, K) VALUES (12, NULL)", ""},
      {"UPDATE FILHO SET K = 3 WHERE ID = 10", "ORA-02291"},
      {"INSERT INTO FILHO (ID, K) SELECT 13, 2 FROM DUAL UNION ALL SELECT 14, 4 FROM DUAL",
       "ORA-02291"},
      {"SELECT COUNT(*) FROM FILHO WHERE ID IN (13, 14)", "0"},
      {"INSERT INTO PARTE (A, B) VALUES (2, 1)", "ORA-02291"},
      {"INSERT INTO PARTE (A, B) VALUES (1, 2)", ""},
      {"INSERT INTO PARTE (A, B) VALUES (5, NULL)", ""},
      // a table's key to itself holds for the statement as a whole, as SQLite checks it
      {"INSERT INTO CHEFIA (ID, CHEFE) VALUES (1, 1)", ""},
      {"INSERT INTO CHEFIA (ID, CHEFE) SELECT 2, 3 FROM DUAL UNION ALL SELECT 3, 1 FROM DUAL", ""},
      {"INSERT INTO CHEFIA (ID, CHEFE) VALUES (4, 5)", "FOREIGN KEY constraint failed"},
      {"DELETE FROM CHEFIA WHERE ID = 1", "FOREIGN KEY constraint failed"},
      {"DELETE FROM CHEFIA", ""},
      // the child's own key cascades to a grandchild without an action
      {"DELETE FROM PAI WHERE K = 1",
       "ORA-02292: restrição de integridade (\"NETO\".\"F\") violada - registro filho localizado"},
      {"SELECT COUNT(*) FROM FILHO WHERE K = 1", "1"},
      {"DELETE FROM FILHO WHERE ID = 10", "ORA-02292"},
      {"UPDATE PAI SET K = 5 WHERE K = 1", "ORA-02292"},
      {"UPDATE PAI SET K = 1 WHERE K = 1", ""},
      {"DELETE FROM DUPLA", "ORA-02292"},
      {"DELETE FROM NETO", ""},
      {"DELETE FROM PAI WHERE K = 1", ""},
      {"SELECT COUNT(*) FROM FILHO WHERE K = 1", "0"},
      {"DELETE FROM PAI WHERE K = 2", ""},
      {"SELECT ID || ':' || NVL(TO_CHAR(K), '-') FROM SOLTO", "20:-"},
      {"SELECT ID FROM FILHO ORDER BY ID", "12"},
  });
}

// A column that is never NULL (NOT NULL, or the primary key, where the empty text is NULL too) is
// Oracle's ORA-01400 on an INSERT, its ORA-01407 on an UPDATE, for each row written.
TEST_F(OracleAnswersTest, RequiredColumns) {
  for (const char* sql : {
           "CREATE TABLE CHAVE (K VARCHAR2(10) PRIMARY KEY, X NUMBER, Y NUMBER DEFAULT 0 NOT NULL)",
           "CREATE TABLE CONTADA (ID INTEGER PRIMARY KEY, V NUMBER)",
       })
    s.exec(QString::fromUtf8(sql));
  check({
      {"INSERT INTO CHAVE (K) VALUES ('')",
       "ORA-01400: não é possível inserir NULL em (\"CHAVE\".\"K\")"},
      {"INSERT INTO CHAVE (K, X) VALUES (NULL, 1)", "ORA-01400"},
      {"INSERT INTO CHAVE (X) VALUES (1)", "ORA-01400"},
      {"INSERT INTO CHAVE (X) SELECT 1 FROM DUAL", "ORA-01400"},
      {"INSERT INTO CHAVE (X) SELECT 1 FROM DUAL WHERE 1 = 0", ""},
      {"INSERT INTO CHAVE VALUES ('b', 1, NULL)", "ORA-01400"},
      {"INSERT INTO CONTADA (V) VALUES (1)", "ORA-01400"},
      {"INSERT INTO CHAVE (K) VALUES ('a')", ""},
      {"SELECT K || ':' || Y FROM CHAVE", "a:0"},
      {"UPDATE CHAVE SET Y = NULL",
       "ORA-01407: não é possível atualizar (\"CHAVE\".\"Y\") para NULL"},
      {"UPDATE CHAVE SET K = ''", "ORA-01407"},
      {"UPDATE CHAVE SET Y = NULL WHERE K = 'z'", ""},
      {"SELECT COUNT(*) FROM CHAVE WHERE Y = 0", "1"},
      // a block SQLite would write without each column's checks
      {"INSERT INTO CHAVE (K, X, Y) SELECT * FROM CHAVE", "Construção não suportada"},
  });
}

// A value takes its column's type on the way in: INTEGER is NUMBER(38), a negative scale rounds
// left of the point, a DATE takes dates only.
TEST_F(OracleAnswersTest, ColumnTypesOnWrite) {
  s.exec(QStringLiteral("CREATE TABLE T (K NUMBER, I INTEGER, H NUMBER(7,-2), D DATE)"));
  check({
      {"INSERT INTO T (K, I, H) VALUES (1, 2.5, 7456123.89)", ""},
      {"SELECT I || ':' || H FROM T WHERE K = 1", "3:7456100"},
      {"INSERT INTO T (K, H) VALUES (2, 999999999)", "ORA-01438"},
      {"INSERT INTO T (K, I) VALUES (2, 1E38)", "ORA-01438"},
      {"INSERT INTO T (K, D) VALUES (3, 5)",
       "ORA-00932: tipos de dados inconsistentes: esperado DATE obtido NUMBER"},
      {"INSERT INTO T (K, D) VALUES (3, 'abc')", "ORA-01861"},
      {"INSERT INTO T (K, D) VALUES (3, '2024-03-05')", "ORA-01861"},
      {"INSERT INTO T (K, D) SELECT 3, NOME FROM Q", "ORA-01861"},
      {"UPDATE T SET D = 7 WHERE K = 1", "ORA-00932"},
      {"SELECT COUNT(*) FROM T WHERE K <> 1 OR D IS NOT NULL", "0"},
      {"INSERT INTO T (K, D) VALUES (4, DATE '2024-03-05')", ""},
      {"INSERT INTO T (K, D) VALUES (5, TO_DATE('05/03/2024 10:30', 'DD/MM/YYYY HH24:MI'))", ""},
      {"UPDATE T SET D = D + 1 WHERE K = 4", ""},
      {"SELECT D FROM T WHERE K >= 4 ORDER BY K", "2024-03-06 00:00:00,2024-03-05 10:30:00"},
  });
}

}  // namespace
