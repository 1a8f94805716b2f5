#include "integration/correspondencias.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vrexa::integration {
namespace {

struct TableCase {
  const char* name;
  TCorrespondencias** table;
  int count;
  const char* firstKey;
  const char* firstApi;
  const char* lastApi;
};

class CorrespondenciasTest : public ::testing::Test {
 protected:
  std::optional<CorrespondenceTables> tables{std::in_place};
};

TEST_F(CorrespondenciasTest, TablesHoldTheirEntriesInOrder) {
  const TableCase cases[] = {
      {"CamposEscalaAbate", &CamposEscalaAbate, 36, "NUMERO_ORDEM_PRODUCAO", "nr_op",
       "id_monitoramento"},
      {"CamposNotaFiscalProdutor", &CamposNotaFiscalProdutor, 3, "CHAVE_ACESSO", "chave", "serie"},
      {"CamposClassificacaoCarcaca", &CamposClassificacaoCarcaca, 23, "id_acabamento",
       "in_id_acabamento", "in_cod_barra_ind"},
      {"CamposPesagemCarcacaLote", &CamposPesagemCarcacaLote, 5, "DATA_ABATE", "in_dt_abate",
       "in_nr_lote_abate"},
      {"CamposPesagemCarcaca", &CamposPesagemCarcaca, 4, "DATA_ABATE", "in_dt_abate", "in_peso"},
      {"CamposCarcacaLote", &CamposCarcacaLote, 4, "DATA_ABATE", "in_dt_abate", "in_nr_lote_abate"},
      {"CamposFornecedorLote", &CamposFornecedorLote, 8, "data_abate", "v_dt_abate",
       "v_nr_escala_abate"},
      {"CamposLadoCarcaca", &CamposLadoCarcaca, 4, "dt_abate", "in_dt_abate", "in_nr_lado"},
  };
  int total = 0;
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TCorrespondencias& table = **c.table;
    ASSERT_EQ(table.count(), c.count);
    // The key is the column of the entry it holds: the first row's column, with its own field.
    EXPECT_EQ(table.key(0), QString::fromLatin1(c.firstKey));
    EXPECT_EQ(table.entry(0).NomeColunaDataSet(), QString::fromLatin1(c.firstKey));
    EXPECT_EQ(table.entry(0).NomeColunaAPI(), QString::fromLatin1(c.firstApi));
    EXPECT_EQ(table.entry(c.count - 1).NomeColunaAPI(), QString::fromLatin1(c.lastApi));
    total += table.count();
  }
  EXPECT_EQ(total, 87);
}

TEST_F(CorrespondenciasTest, EscalaAbateHasFiveBlankKeysAtTheirRows) {
  std::vector<int> blankRows;
  for (int i = 0; i < CamposEscalaAbate->count(); ++i)
    if (CamposEscalaAbate->key(i) == QStringLiteral(" ")) blankRows.push_back(i + 1);
  EXPECT_EQ(blankRows, (std::vector<int>{7, 8, 9, 11, 35}));
  EXPECT_EQ(CamposEscalaAbate->entry(34).NomeColunaAPI(), QStringLiteral("dt_alteracao_escala"));
  EXPECT_EQ(CamposEscalaAbate->entry(34).TipoDoCampoJSON(), TJSONTipoCampo::tpDate);
}

TEST_F(CorrespondenciasTest, TypesFollowTheFieldKinds) {
  EXPECT_EQ(CamposEscalaAbate->entry(20).TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);  // qtde
  EXPECT_EQ(CamposClassificacaoCarcaca->entry(5).TipoDoCampoJSON(), TJSONTipoCampo::tpNumeric);
  EXPECT_EQ(CamposPesagemCarcaca->entry(3).TipoDoCampoJSON(), TJSONTipoCampo::tpNumeric);
  EXPECT_EQ(CamposLadoCarcaca->entry(0).TipoDoCampoJSON(), TJSONTipoCampo::tpDate);
}

TEST_F(CorrespondenciasTest, ReleaseClearsEveryReference) {
  tables.reset();
  for (TCorrespondencias* table :
       {CamposEscalaAbate, CamposNotaFiscalProdutor, CamposClassificacaoCarcaca,
        CamposPesagemCarcacaLote, CamposPesagemCarcaca, CamposCarcacaLote, CamposFornecedorLote,
        CamposLadoCarcaca})
    EXPECT_EQ(table, nullptr);
}

}  // namespace
}  // namespace vrexa::integration
