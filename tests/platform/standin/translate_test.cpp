// The Oracle-dialect translation: words change, literals, quoted names and comments never do.
#include <gtest/gtest.h>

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
        // Literals, quoted names, comments and parameters are copied as written.
        Case{"select 'vrexa_pec.x || SYSDATE, user' from dual",
             "SELECT 'vrexa_pec.x || SYSDATE, user' FROM DUAL"},
        Case{"select 1 -- SYSDATE vrexa_pec.x 'a'||b\nfrom dual /* user || sysdate */",
             "SELECT 1 -- SYSDATE vrexa_pec.x 'a'||b\nFROM DUAL /* user || sysdate */"},
        Case{"select \"user\", \"Data\" from vrexa_pec.lote_abate where x = :Data_Abate",
             "SELECT \"user\", \"Data\" FROM VREXA_PEC__LOTE_ABATE WHERE X = :Data_Abate"},
        Case{"SELECT 'it''s || USER' || x FROM DUAL",
             "SELECT VX_CONCAT('it''s || USER', X) FROM DUAL"},
        // Schema-qualified tables and columns, the suite's routines, Oracle's built-ins.
        Case{"SELECT VREXA_PEC.LOTE_ABATE.ID_LOTE_ABATE FROM VREXA_PEC.LOTE_ABATE",
             "SELECT VREXA_PEC__LOTE_ABATE.ID_LOTE_ABATE FROM VREXA_PEC__LOTE_ABATE"},
        Case{"SELECT SYSDATE \"Data\", TRIM(USER) FROM DUAL",
             "SELECT VX_SYSDATE() \"Data\", TRIM(VX_USER()) FROM DUAL"},
        Case{"DECODE(l.codigo_empresa, VREXA.PKG_VREXA.Get_Empresa, 1, 2)",
             "DECODE(L.CODIGO_EMPRESA, VREXA__PKG_VREXA__GET_EMPRESA(), 1, 2)"},
        Case{"VREXA.PKG_VREXA.GET_EMPRESA() + VREXA.PERMISSAO_EMPRESA(e.x)",
             "VREXA__PKG_VREXA__GET_EMPRESA() + VREXA__PERMISSAO_EMPRESA(E.X)"},
        Case{"WHERE d = DATE '2024-03-05' AND t = ''",
             "WHERE D = '2024-03-05 00:00:00' AND T = NULL"},
        // Oracle concatenation over names, calls, groups and CASE.
        Case{"SELECT a.x || ' - ' || NVL(b, c || '-' || d) s FROM t a",
             "SELECT VX_CONCAT(A.X, ' - ', NVL(B, VX_CONCAT(C, '-', D))) S FROM T A"},
        Case{"SELECT 'a' || CASE WHEN x IS NULL THEN 'b' ELSE y || 'c' END || (z) FROM t",
             "SELECT VX_CONCAT('a', CASE WHEN X IS NULL THEN 'b' ELSE VX_CONCAT(Y, 'c') END, (Z)) "
             "FROM T"},
        // Whole-statement forms.
        Case{"BEGIN VREXA.SET_NLS_PARAMETERS; END;", "SELECT VREXA__SET_NLS_PARAMETERS()"},
        Case{"BEGIN VREXA.PKG_VREXA.SET_EMPRESA(:empresa); END;",
             "SELECT VREXA__PKG_VREXA__SET_EMPRESA(:empresa)"},
        Case{"SET ROLE VREXA_USER IDENTIFIED BY Ab'c1",
             "SELECT VX_SET_ROLE('VREXA_USER', 'Ab''c1')"}));

}  // namespace
