#include "integration/correspondencias.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace vrexa::integration {
namespace {

struct Named {
  const char* name;
  TCorrespondencias** table;
};

const Named kTables[] = {
    {"CamposEscalaAbate", &CamposEscalaAbate},
    {"CamposNotaFiscalProdutor", &CamposNotaFiscalProdutor},
    {"CamposClassificacaoCarcaca", &CamposClassificacaoCarcaca},
    {"CamposPesagemCarcacaLote", &CamposPesagemCarcacaLote},
    {"CamposPesagemCarcaca", &CamposPesagemCarcaca},
    {"CamposCarcacaLote", &CamposCarcacaLote},
    {"CamposFornecedorLote", &CamposFornecedorLote},
    {"CamposLadoCarcaca", &CamposLadoCarcaca},
};

bool hasServiceField(const TCorrespondencias& table, const QString& suffix) {
  for (int i = 0; i < table.count(); ++i)
    if (table.entry(i).NomeColunaAPI().endsWith(suffix)) return true;
  return false;
}

class CorrespondenciasTest : public ::testing::Test {
 protected:
  std::optional<CorrespondenceTables> tables{std::in_place};
};

// What a record writer relies on: each entry keyed by its own column, a column name that is
// a database name or the one blank, each service field named once, in one of the types a
// record uses, dates written as dates and weights with their decimals.
TEST_F(CorrespondenciasTest, EveryEntryIsKeyedByItsColumnAndNamesOneServiceFieldInItsType) {
  const QRegularExpression column(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  const QRegularExpression serviceField(QStringLiteral("^[a-z][a-z0-9_]*$"));
  QSet<const TCorrespondencias*> distinct;
  for (const Named& named : kTables) {
    SCOPED_TRACE(named.name);
    ASSERT_NE(*named.table, nullptr);
    const TCorrespondencias& table = **named.table;
    distinct << &table;
    ASSERT_GT(table.count(), 0);
    QSet<QString> fields;
    for (int i = 0; i < table.count(); ++i) {
      const TDeDadosParaJSON& entry = table.entry(i);
      const QString api = entry.NomeColunaAPI();
      SCOPED_TRACE(api.toStdString());
      EXPECT_EQ(table.key(i), entry.NomeColunaDataSet());
      EXPECT_TRUE(entry.NomeColunaDataSet() == QStringLiteral(" ") ||
                  column.match(entry.NomeColunaDataSet()).hasMatch())
          << "column \"" << entry.NomeColunaDataSet().toStdString() << '"';
      EXPECT_TRUE(serviceField.match(api).hasMatch());
      EXPECT_FALSE(fields.contains(api)) << "a service field named twice";
      fields << api;
      const TJSONTipoCampo type = entry.TipoDoCampoJSON();
      EXPECT_TRUE(type == TJSONTipoCampo::tpString || type == TJSONTipoCampo::tpNumeric ||
                  type == TJSONTipoCampo::tpInteger || type == TJSONTipoCampo::tpDate);
      EXPECT_EQ(type == TJSONTipoCampo::tpDate, api.contains(QStringLiteral("dt_")));
      if (api.endsWith(QStringLiteral("peso"))) EXPECT_EQ(type, TJSONTipoCampo::tpNumeric);
    }
  }
  EXPECT_EQ(distinct.size(), int(std::size(kTables)));
}

// Each name holds the record it names: a weighing has its weight, a lot's record its lot, a
// side its side number, an invoice its access key, a supplier's record the supplier's tax id.
TEST_F(CorrespondenciasTest, EachNameHoldsTheRecordItNames) {
  const struct {
    const char* inName;
    const char* field;
  } marks[] = {{"Pesagem", "in_peso"},
               {"Lote", "nr_lote_abate"},
               {"Lado", "in_nr_lado"},
               {"NotaFiscal", "chave"},
               {"Fornecedor", "forn_cpf_cnpj"},
               {"Classificacao", "in_id_acabamento"},
               {"EscalaAbate", "nr_escala_abate"}};
  for (const Named& named : kTables)
    for (const auto& mark : marks)
      if (QString::fromLatin1(named.name).contains(QLatin1String(mark.inName)))
        EXPECT_TRUE(hasServiceField(**named.table, QString::fromLatin1(mark.field)))
            << named.name << " without " << mark.field;
  EXPECT_FALSE(hasServiceField(*CamposPesagemCarcaca, QStringLiteral("nr_lote_abate")));
  EXPECT_FALSE(hasServiceField(*CamposCarcacaLote, QStringLiteral("in_peso")));
}

// A service field that several records carry is written in one type in all of them.
TEST_F(CorrespondenciasTest, AFieldOfSeveralRecordsHasOneType) {
  QHash<QString, std::pair<TJSONTipoCampo, const char*>> seen;
  for (const Named& named : kTables)
    for (int i = 0; i < (*named.table)->count(); ++i) {
      const TDeDadosParaJSON& entry = (*named.table)->entry(i);
      const auto first = seen.constFind(entry.NomeColunaAPI());
      if (first == seen.constEnd())
        seen.insert(entry.NomeColunaAPI(), {entry.TipoDoCampoJSON(), named.name});
      else
        EXPECT_EQ(first->first, entry.TipoDoCampoJSON())
            << entry.NomeColunaAPI().toStdString() << " in " << first->second << " and "
            << named.name;
    }
}

// The weighing of a lot's carcass is the carcass weighing and the carcass's lot together: the
// weighing's rows, then the lot's one row that the weighing lacks, each as in its own table.
TEST_F(CorrespondenciasTest, ALotsCarcassWeighingIsTheWeighingWithTheLot) {
  const auto rows = [](const TCorrespondencias& table) {
    std::vector<std::tuple<QString, QString, TJSONTipoCampo>> out;
    for (int i = 0; i < table.count(); ++i)
      out.emplace_back(table.entry(i).NomeColunaDataSet(), table.entry(i).NomeColunaAPI(),
                       table.entry(i).TipoDoCampoJSON());
    return out;
  };
  auto expected = rows(*CamposPesagemCarcaca);
  for (const auto& row : rows(*CamposCarcacaLote))
    if (std::find(expected.begin(), expected.end(), row) == expected.end()) expected.push_back(row);
  EXPECT_EQ(rows(*CamposPesagemCarcacaLote), expected);
  EXPECT_EQ(expected.size(), rows(*CamposPesagemCarcaca).size() + 1);
}

TEST_F(CorrespondenciasTest, EscalaAbateHasFiveBlankKeysAtTheirRows) {
  std::vector<int> blankRows;
  for (int i = 0; i < CamposEscalaAbate->count(); ++i)
    if (CamposEscalaAbate->key(i) == QStringLiteral(" ")) blankRows.push_back(i + 1);
  EXPECT_EQ(blankRows, (std::vector<int>{7, 8, 9, 11, 35}));
  EXPECT_EQ(CamposEscalaAbate->entry(34).NomeColunaAPI(), QStringLiteral("dt_alteracao_escala"));
}

TEST_F(CorrespondenciasTest, ReleaseClearsEveryReference) {
  tables.reset();
  for (const Named& named : kTables) EXPECT_EQ(*named.table, nullptr) << named.name;
}

}  // namespace
}  // namespace vrexa::integration
