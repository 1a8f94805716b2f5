// The report's four statements, run as written through the stand-in on a small plant.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlRecord>
#include <map>

#include "platform/core/error.h"
#include "platform/standin/admin.h"
#include "support/standin.h"

namespace {

using vrexa::test::StandinDb;
using vrexa::test::StandinSession;

// The text of a statement file of the report.
QString r211Sql(const QString& name) {
  // R211_SQL_DIR must be a string literal for this concatenation to compile; the file name is
  // appended after a slash.
  QFile file(QStringLiteral(R211_SQL_DIR "/") + name);
  // A statement file that cannot be opened makes the test throw, so it fails instead of running
  // empty SQL.
  if (!file.open(QIODevice::ReadOnly)) throw vrexa::Error(QStringLiteral("missing ") + name);
  return QString::fromUtf8(file.readAll());
}

// Line 10 on 05/03/2024: chamber 1 (number 5) opened twice (100, 101), chamber 2 (number 3)
// once (102). Openings 103 (another day) and 104 (another line) must never count.
//   R1: lot UE, no pH destinations; both sides in 100.
//   R2: lot MI, side 2 pH destination CHN, final class UE; anomalies PH and MAT-NC;
//       side 1 in 100, side 2 in 101.
//   R3: lot without destination, final class CHN; anomaly PH; side 1 in 101.
//   R4: lot MI; anomaly MAT-NC; both sides in 102.
const char* const kPlant = R"SQL(
INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) VALUES (1, '100', 'Lins', 'SP');
INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) VALUES (2, '150', 'Bauru', 'SP');
INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) VALUES (3, '300', 'Marília', 'SP');
INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (10, 1, 'Abate Linha 10', 1, 'M', NULL, '');
INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (11, 1, 'Abate B', 1, 'M', '200', 'Planta B');
INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (12, 2, 'Abate C', 1, 'M', NULL, 'Planta C');
INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO) VALUES (13, 3, 'Abate D', 1, 'M', '999', NULL);
INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) VALUES (14, 1, 'Abate A inativa', 0, 'M');
INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA, TIPO_PROCESSO) VALUES (15, 1, 'Desossa', 1, 'D');
INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) VALUES (1, 5, 'Câmara 5');
INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) VALUES (2, 3, 'Câmara 3');
INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, MERCADO_INTERNO) VALUES (1, 'MI', 1);
INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, MERCADO_INTERNO) VALUES (2, 'UE', 0);
INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, MERCADO_INTERNO) VALUES (3, 'CHN', 0);
INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) VALUES (1, 1);
INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) VALUES (2, 2);
INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) VALUES (3, NULL);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (100, 1, 10, DATE '2024-03-05');
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (101, 1, 10, TO_DATE('05/03/2024', 'DD/MM/YYYY'));
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (102, 2, 10, DATE '2024-03-05');
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (103, 1, 10, DATE '2024-03-06');
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (104, 1, 11, DATE '2024-03-05');
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (105, 1, 12, DATE '2024-03-05');
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (106, 1, 13, DATE '2024-03-05');
INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, PROCEDENCIA_PH, PROCEDENCIA_PH_B, PROCEDENCIA_CLASSFINAL) VALUES (1, 2, NULL, NULL, NULL);
INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, PROCEDENCIA_PH, PROCEDENCIA_PH_B, PROCEDENCIA_CLASSFINAL) VALUES (2, 1, NULL, 3, 2);
INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, PROCEDENCIA_PH, PROCEDENCIA_PH_B, PROCEDENCIA_CLASSFINAL) VALUES (3, 3, NULL, NULL, 3);
INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (4, 1);
INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (5, 2);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (100, 1, 1);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (100, 1, 2);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (100, 2, 1);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (101, 2, 2);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (101, 3, 1);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (102, 4, 1);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (102, 4, 2);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (103, 5, 1);
INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (104, 5, 2);
INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO) VALUES (2, 'PH');
INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO) VALUES (2, 'MAT-NC');
INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO) VALUES (3, 'PH');
INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO) VALUES (3, 'CONTUSAO');
INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, MOTIVO_DESCLASSIFICACAO) VALUES (4, 'MAT-NC');
)SQL";

// The day is bound as text with a midnight time. It matches openings stored through a DATE literal
// (100) and through TO_DATE (101), and the report echoes it back unchanged in P_DATA_ABATE.
const QString kDay = QStringLiteral("2024-03-05 00:00:00");

class R211SqlTest : public ::testing::Test {
 protected:
  // Every test starts from the same plant: the script inserts the rows first, and then the role is
  // enabled so the session can read the report's schemas.
  R211SqlTest() {
    db.script(QString::fromUtf8(kPlant));
    session.enableRole();
  }

  // Runs one statement file with named parameters and keeps every record. A QSqlRecord holds both
  // field names and values, so tests can read columns by name or by position.
  std::vector<QSqlRecord> rows(const QString& file, const QVariantMap& params) {
    QSqlQuery q = session.exec(r211Sql(file), params);
    std::vector<QSqlRecord> out;
    while (q.next()) out.push_back(q.record());
    return out;
  }
  // The line id goes into the map as a double, the same type the other calls use with 10.0.
  std::vector<QSqlRecord> report(double line, const QString& day = kDay) {
    return rows("Q_Relatorio.sql", {{"ID_LINHA_PRODUCAO", line}, {"DATA_ABATE", day}});
  }
  // The day's cell counts of line 10, by opening and destination.
  std::map<std::pair<int, int>, int> cells() {
    // Keys are (opening, destination) and values are QTDE. A pair that has no row is absent from
    // the map, so comparing with an exact map also proves that no other pair produced a row.
    std::map<std::pair<int, int>, int> out;
    for (const QSqlRecord& r :
         rows("Q_Totais.sql", {{"DATA_ABATE", kDay}, {"ID_LINHA_PRODUCAO", 10.0}}))
      out[{r.value("ID_HISTORICO_ABERTURA_CAMARA").toInt(), r.value("ID_DESTINO_ABATE").toInt()}] =
          r.value("QTDE").toInt();
    return out;
  }

  // db is declared before session, so it is built first and its path exists when session is built.
  // Swapping the two would hand session the path of an unbuilt database.
  StandinDb db;
  StandinSession session{db.path(), StandinDb::kUser, StandinDb::kPassword};
};

TEST_F(R211SqlTest, NoOpeningGivesNoRowsAndNoDestinations) {
  // No opening exists on this day for any line, so both the report and the header query have
  // nothing to join.
  const QString otherDay = QStringLiteral("2024-03-07 00:00:00");
  EXPECT_TRUE(report(10, otherDay).empty());
  EXPECT_TRUE(rows("Q_SiglasCabecalho.sql", {{"ID_LINHA_PRODUCAO", 10.0}, {"DATA_ABATE", otherDay}})
                  .empty());
}

TEST_F(R211SqlTest, ReportRowsCountEachOpening) {
  const auto r = report(10);
  ASSERT_EQ(r.size(), 3u);
  // Every row has 25 columns. The first eleven are checked by position, then the first total, the
  // chamber description and the opening id at the end.
  ASSERT_EQ(r[0].count(), 25);
  const char* names[] = {"NUMERO_CAMARA",
                         "ID_CAMARA",
                         "SIF",
                         "USUARIO",
                         "P_LINHA_PRODUCAO",
                         "P_DATA_ABATE",
                         "TOTAL_HABILITADO_ABATE",
                         "TOTAL_PH_FORA_FAIXA",
                         "TOTAL_TEMPO_MATURACAO",
                         "TOTAL_MERCADO_INTERNO",
                         "CABECALHO1"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(r[0].fieldName(i), names[i]);
  EXPECT_EQ(r[0].fieldName(16), "TOTAL1");
  EXPECT_EQ(r[0].fieldName(23), "DESCRICAO");
  EXPECT_EQ(r[0].fieldName(24), "ID_HISTORICO_ABERTURA_CAMARA");

  // Chamber number 3 first; then chamber 5's two openings, each with its own counts.
  EXPECT_EQ(r[0].value("NUMERO_CAMARA").toInt(), 3);
  // Columns 6 to 9 are, in order, enabled, pH out of range, maturation time and internal market.
  auto counts = [](const QSqlRecord& row) {
    return std::vector<int>{row.value(6).toInt(), row.value(7).toInt(), row.value(8).toInt(),
                            row.value(9).toInt()};
  };
  // R4 has both sides in opening 102. Each side counts as enabled, for MAT-NC and for lot MI,
  // which gives 2 in each of those three columns and 0 for pH.
  EXPECT_EQ(counts(r[0]), (std::vector<int>{2, 0, 2, 2}));  // R4: both sides, MAT-NC, MI
  // The test does not fix the order of chamber 5's two openings, so it sorts their counts before
  // comparing.
  std::vector<std::vector<int>> chamber5{counts(r[1]), counts(r[2])};
  std::sort(chamber5.begin(), chamber5.end());
  // 101: R2 side 2 (CHN) enabled, R3 missing from enabled (no destination) but out of pH range.
  // 100: R1 both sides + R2 side 1 (lot MI) enabled; R2 has both anomalies: in neither.
  EXPECT_EQ(chamber5, (std::vector<std::vector<int>>{{1, 1, 0, 0}, {3, 0, 0, 1}}));

  // r[1] is one of chamber 5's openings, whichever of them comes first. DESCRICAO confirms the
  // chamber, and the other fields checked here do not depend on the opening.
  const QSqlRecord& row = r[1];
  EXPECT_EQ(row.value("USUARIO").toString(), "ANA");
  EXPECT_EQ(row.value("P_LINHA_PRODUCAO").toString(), "10 - Abate Linha 10");
  EXPECT_EQ(row.value("P_DATA_ABATE").toString(), kDay);
  EXPECT_EQ(row.value("CABECALHO1").toString(), "    ");
  EXPECT_EQ(row.value("TOTAL6").toInt(), 0);
  EXPECT_EQ(row.value("ID_LINHA_PRODUCAO").toInt(), 10);
  EXPECT_EQ(row.value("DESCRICAO").toString(), "Câmara 5");
}

TEST_F(R211SqlTest, InspectionServiceLineFollowsTheLineOrTheCompany) {
  const std::pair<double, const char*> cases[] = {
      {10, "Serviço de Inspeção Federal - 100 - Lins-SP"},     // line has neither
      {11, "Serviço de Inspeção Federal - 200 - Planta B"},    // line has both
      {12, "Serviço de Inspeção Federal - 150 - Planta C"},    // only the place
      {13, "Serviço de Inspeção Federal - 300 - Marília-SP"},  // only the SIF
  };
  for (const auto& [line, expected] : cases) {
    const auto r = report(line);
    ASSERT_FALSE(r.empty()) << line;
    EXPECT_EQ(r[0].value("SIF").toString(), QString::fromUtf8(expected)) << line;
  }
}

TEST_F(R211SqlTest, DestinationColumnsAndCellsUseTheColumnDestination) {
  std::vector<std::pair<QString, int>> siglas;
  for (const QSqlRecord& r :
       rows("Q_SiglasCabecalho.sql", {{"DATA_ABATE", kDay}, {"ID_LINHA_PRODUCAO", 10.0}}))
    siglas.emplace_back(r.value("SIGLA").toString(), r.value("ID_DESTINO_ABATE").toInt());
  // The query's row order is not checked, so pairs are sorted by destination name, then by id.
  std::sort(siglas.begin(), siglas.end());
  EXPECT_EQ(siglas, (std::vector<std::pair<QString, int>>{{"CHN", 3}, {"MI", 1}, {"UE", 2}}));

  // Each opening by itself. 100: UE = R1 x2 + R2 side 1 (final class beats the lot). 101: CHN =
  // R2 side 2 (pH destination) + R3 (final class, though not enabled). 102: MI = R4 x2. No other
  // pair has a side; other days and lines never count.
  EXPECT_EQ(cells(),
            (std::map<std::pair<int, int>, int>{{{100, 2}, 3}, {{101, 3}, 2}, {{102, 1}, 2}}));
}

TEST_F(R211SqlTest, LineListShowsPermittedActiveSlaughterLinesCurrentCompanyFirst) {
  {
    // The owner connection grants company 2 to the user, and the braces close that connection
    // before the user's session opens.
    vrexa::standin::OwnerConnection owner(db.path());
    vrexa::standin::grantCompany(owner.database(), StandinDb::kUser, 2);
  }
  // A new session is opened after the grant, and company 2 is made current through the package
  // call.
  StandinSession s(db.path(), StandinDb::kUser, StandinDb::kPassword);
  s.enableRole();
  s.exec("BEGIN VREXA.PKG_VREXA.SET_EMPRESA(:empresa); END;", {{"EMPRESA", 2.0}});
  QSqlQuery q = s.exec(r211Sql("Q_LinhaProducao.sql"));
  // The record is taken before next(), which gives the column names even while no row is current.
  const QSqlRecord record = q.record();
  ASSERT_EQ(record.count(), 4);
  EXPECT_EQ(record.fieldName(0), "ID_LINHA_PRODUCAO");
  EXPECT_EQ(record.fieldName(3), "CAMPO_ORDEM");
  std::vector<std::pair<int, int>> lines;
  while (q.next()) lines.emplace_back(q.value(0).toInt(), q.value(3).toInt());
  EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{12, 1}, {11, 2}, {10, 2}}));
}

}  // namespace
