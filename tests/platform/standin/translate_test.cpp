// The Oracle-dialect translation: words change, literals, quoted names and parameters never do,
// and every operator gets its parentheses.
#include <gtest/gtest.h>

#include "platform/core/error.h"
#include "platform/standin/standin.h"

namespace {

struct Case {
  const char* oracle;
  const char* sqlite;
};

class TranslateTest : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateTest, Translates) {
  EXPECT_EQ(vrexa::standin::translate(QString::fromUtf8(GetParam().oracle)).toStdString(),
            GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateTest,
    ::testing::Values(
        // Literals, quoted names and parameters are copied as written; comments are dropped.
        Case{"select 'vrexa_pec.x || SYSDATE, user' from dual",
             "SELECT 'vrexa_pec.x || SYSDATE, user' AS \"'VREXA_PEC.X || SYSDATE, USER'\" FROM "
             "DUAL"},
        Case{"select 1 -- SYSDATE vrexa_pec.x 'a'||b\nfrom dual /* user || sysdate */",
             "SELECT 1 FROM DUAL"},
        Case{"select \"user\", \"Data\" from vrexa_pec.lote_abate where x = :Data_Abate",
             "SELECT \"user\", \"Data\" FROM VREXA_PEC__LOTE_ABATE WHERE (X = :Data_Abate)"},
        Case{"SELECT 'it''s || USER' || x s FROM DUAL",
             "SELECT VX_CONCAT('it''s || USER', X) S FROM DUAL"},
        // Schema-qualified tables and columns, the suite's routines, Oracle's built-ins.
        Case{"SELECT VREXA_PEC.LOTE_ABATE.ID_LOTE_ABATE FROM VREXA_PEC.LOTE_ABATE",
             "SELECT VREXA_PEC__LOTE_ABATE.ID_LOTE_ABATE FROM VREXA_PEC__LOTE_ABATE"},
        Case{"SELECT SYSDATE \"Data\", TRIM(USER) FROM DUAL",
             "SELECT VX_SYSDATE() \"Data\", TRIM(VX_USER()) AS \"TRIM(USER)\" FROM DUAL"},
        Case{"SELECT DECODE(l.codigo_empresa, VREXA.PKG_VREXA.Get_Empresa, 1, 2) o FROM t l",
             "SELECT DECODE(L.CODIGO_EMPRESA, VREXA__PKG_VREXA__GET_EMPRESA(), 1, 2) O FROM T L"},
        Case{"SELECT VREXA.PKG_VREXA.GET_EMPRESA() + VREXA.PERMISSAO_EMPRESA(e.x) n FROM t e",
             "SELECT (VREXA__PKG_VREXA__GET_EMPRESA() + VREXA__PERMISSAO_EMPRESA(E.X)) N FROM T E"},
        Case{"SELECT 1 FROM t WHERE d = DATE '2024-03-05' AND t = ''",
             "SELECT 1 FROM T WHERE ((D = '2024-03-05 00:00:00') AND (T = NULL))"},
        // Oracle concatenation over names, calls, groups and CASE, at the level of + and -.
        Case{"SELECT a.x || ' - ' || NVL(b, c || '-' || d) s FROM t a",
             "SELECT VX_CONCAT(A.X, ' - ', NVL(B, VX_CONCAT(C, '-', D))) S FROM T A"},
        Case{"SELECT 'a' || CASE WHEN x IS NULL THEN 'b' ELSE y || 'c' END || (z) s FROM t",
             "SELECT VX_CONCAT('a', CASE WHEN (X IS NULL) THEN 'b' ELSE VX_CONCAT(Y, 'c') END, "
             "(Z)) S FROM T"},
        // An expression without alias is named as Oracle names it: its text, capitals, no blanks.
        Case{"SELECT 2*3||'x', 7 / 2, SYSDATE-1 FROM DUAL",
             "SELECT VX_CONCAT((2 * 3), 'x') AS \"2*3||'X'\", VX_DIV(7, 2) AS \"7/2\", "
             "VX_SUB(VX_SYSDATE(), 1) AS \"SYSDATE-1\" FROM DUAL"},
        // A scalar subquery's value has its column's kind: two counts add as numbers.
        Case{"SELECT (SELECT COUNT(*) FROM t) + NVL((SELECT COUNT(*) FROM u), 0) n FROM DUAL",
             "SELECT ((SELECT COUNT(*) AS \"COUNT(*)\" FROM T) + NVL((SELECT COUNT(*) AS "
             "\"COUNT(*)\" FROM U), 0)) N FROM DUAL"},
        // ROWNUM as LIMIT, cut before the sort; MINUS; Oracle's place for nulls in a sort.
        Case{"SELECT a FROM t WHERE ROWNUM <= 10 AND b = 1 ORDER BY a DESC",
             "SELECT * FROM (SELECT A FROM T WHERE (B = 1) LIMIT 10 OFFSET 0) ORDER BY A DESC "
             "NULLS FIRST"},
        Case{"SELECT a FROM t MINUS SELECT a FROM u ORDER BY 1",
             "SELECT A FROM T EXCEPT SELECT A FROM U ORDER BY 1 ASC NULLS LAST"},
        // Whole-statement forms.
        Case{"BEGIN VREXA.SET_NLS_PARAMETERS; END;", "SELECT VREXA__SET_NLS_PARAMETERS()"},
        Case{"BEGIN VREXA.PKG_VREXA.SET_EMPRESA(:empresa); END;",
             "SELECT VREXA__PKG_VREXA__SET_EMPRESA(:empresa)"},
        Case{"SET ROLE VREXA_USER IDENTIFIED BY \"Ab'c 1;\"",
             "SELECT VX_SET_ROLE('VREXA_USER', 'Ab''c 1;')"},
        Case{"SET ROLE VREXA_USER IDENTIFIED BY Abc1", "SELECT VX_SET_ROLE('VREXA_USER', 'Abc1')"},
        Case{" set role \"VREXA_USER\" identified by \"Segredo -- 1\" ;;",
             "SELECT VX_SET_ROLE('VREXA_USER', 'Segredo -- 1')"}));

// A suite routine called with another number of arguments is Oracle's PLS-306, by its name.
TEST(TranslateRoutineTest, ArgumentCountsAreChecked) {
  for (const char* sql :
       {"BEGIN VREXA.PKG_VREXA.SET_EMPRESA; END;", "BEGIN VREXA.PKG_VREXA.SET_EMPRESA(1, 2); END;",
        "SELECT VREXA.PKG_VREXA.GET_EMPRESA(1) FROM DUAL"}) {
    SCOPED_TRACE(sql);
    try {
      vrexa::standin::translate(QString::fromUtf8(sql));
      ADD_FAILURE() << "translated";
    } catch (const vrexa::Error& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-06553: PLS-306")))
          << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QStringLiteral("VREXA.PKG_VREXA.")))
          << e.message().toStdString();
    }
  }
}

// A role statement Oracle would not take is ORA-00988, and the password is in no message.
TEST(TranslateRoleTest, MalformedRoleStatementsNeverShowThePassword) {
  for (const char* sql : {
           "SET ROLE VREXA_USER IDENTIFIED BY \"Segredo",
           "SET ROLE VREXA_USER IDENTIFIED BY Segredo 2",
           "SET ROLE VREXA_USER IDENTIFIED BY 9Segredo",
           "SET ROLE VREXA_USER IDENTIFIED BY \"Seg\"\"redo\"",
           "SET ROLE VREXA_USER IDENTIFIED BY \"\"",
           "SET ROLE VREXA_USER IDENTIFIED Segredo",
           "SET ROLE VREXA_USER",
           "SET ROLE \"Segredo IDENTIFIED BY Segredo",
       }) {
    SCOPED_TRACE(sql);
    try {
      vrexa::standin::translate(QString::fromUtf8(sql));
      ADD_FAILURE() << "translated";
    } catch (const vrexa::Error& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-00988"))) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains(QStringLiteral("Segredo")));
    }
  }
}

}  // namespace
