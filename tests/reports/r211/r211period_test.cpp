// The period summary against the single-day runs it adds up, on a few small days of one line.
#include <gtest/gtest.h>

#include "platform/standin/standin.h"
#include "reports/r211/r211period.h"
#include "reports/r211/r211report.h"
#include "support/standin.h"

using namespace vrexa;
using r211::R211Period;
using r211::R211Report;

namespace {

constexpr double kLine = 10;
const QDate kFrom(2024, 10, 7), kTo(2024, 10, 10);

// Every report row of a day, field by field, after its cells are filled.
QStringList rowTexts(R211Report& report) {
  report.fillAllCounts();
  QStringList out;
  data::ClientDataSet& rows = report.cds_Relatorio();
  for (rows.first(); !rows.eof(); rows.next()) {
    QStringList cells;
    for (int i = 0; i < rows.fieldCount(); ++i)
      if (rows.fieldDef(i).name != QStringLiteral("DATA_ABATE"))
        cells << rows.fieldDef(i).name + u'=' + rows.field(i).asString();
    out << cells.join(u'|');
  }
  return out;
}

double columnSum(R211Report& report, const QString& field) {
  double sum = 0;
  data::ClientDataSet& rows = report.cds_Relatorio();
  for (rows.first(); !rows.eof(); rows.next()) sum += rows.fieldByName(field).asFloat();
  return sum;
}

// Line 10 over 07/10 to 10/10/2024: chamber 1 opened twice on the 7th, seven destinations on
// the 8th (the day's report has six columns), nothing on the 9th, one pH rejection on the 10th; an
// opening at noon and one after the period belong to no day of it.
class R211PeriodDays : public ::testing::Test {
 protected:
  void SetUp() override {
    QStringList s{
        "INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) VALUES (1, '1234', "
        "'Cidade', 'MT')",
        "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
        "ATIVA, TIPO_PROCESSO) VALUES (10, 1, 'Bovinos', 1, 'M')"};
    for (int d = 1; d <= 8; ++d)
      s << QString(
               "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, "
               "MERCADO_INTERNO) VALUES (%1, 'D%1', %2)")
               .arg(d)
               .arg(d == 1 ? 1 : 0);
    for (int c = 1; c <= 3; ++c)
      s << QString(
               "INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) VALUES "
               "(%1, %1, 'Camara %1')")
               .arg(c);
    statements_ = s;
    opening(1, 1, "2024-10-07");
    opening(2, 1, "2024-10-07");
    opening(3, 2, "2024-10-07");
    opening(4, 3, "2024-10-08");
    opening(5, 1, "2024-10-08");
    opening(6, 2, "2024-10-10");
    opening(7, 2, "2024-10-08 12:00:00");
    opening(8, 2, "2024-10-11");
    sides(1, 1, 3);
    sides(1, 2, 2, "PH");
    sides(2, 2, 4);
    sides(2, 3, 1, "MAT-NC");
    sides(3, 1, 2, "PH");
    sides(3, 3, 2);
    for (int d = 1; d <= 7; ++d) sides(d % 2 ? 4 : 5, d, d);
    sides(6, 2, 5, "PH");
    sides(6, 4, 1);
    sides(7, 8, 9, "PH");
    sides(8, 8, 9, "PH");
    db.sql(statements_);
    connection = db.connect();
  }

  void opening(int id, int chamber, const char* day) {
    statements_ << QString(
                       "INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA "
                       "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, "
                       "DATA_ABATE) VALUES (%1, %2, 10, TO_DATE('%3', 'YYYY-MM-DD HH24:MI:SS'))")
                       .arg(id)
                       .arg(chamber)
                       .arg(QString(day).size() == 10 ? QString(day) + " 00:00:00" : QString(day));
  }
  // `count` records of a lot sent to `destination`, each with both sides in the opening.
  void sides(int openingId, int destination, int count, const char* anomaly = nullptr) {
    for (int i = 0; i < count; ++i) {
      ++record_;
      statements_ << QString(
                         "INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) "
                         "VALUES (%1, %2)")
                         .arg(record_)
                         .arg(destination)
                  << QString(
                         "INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, "
                         "ID_LOTE_ABATE) VALUES (%1, %1)")
                         .arg(record_);
      if (anomaly)
        statements_ << QString(
                           "INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, "
                           "MOTIVO_DESCLASSIFICACAO) VALUES (%1, '%2')")
                           .arg(record_)
                           .arg(anomaly);
      for (int banda : {1, 2})
        statements_ << QString(
                           "INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                           "(ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES "
                           "(%1, %2, %3)")
                           .arg(openingId)
                           .arg(record_)
                           .arg(banda);
    }
  }

  test::StandinDb db;
  std::unique_ptr<data::Connection> connection;

 private:
  QStringList statements_;
  int record_ = 0;
};

// Each day of the period is the day's own run, row for row and cell for cell, with the columns
// in the day's order; the summary's row of the day adds up the day's report, and its
// destinations go past the six columns the day's report shows.
TEST_F(R211PeriodDays, EveryDayIsItsSingleDayRunAndTheSummaryAddsItUp) {
  R211Period period(*connection);
  period.fetch(kLine, kFrom, kTo);
  ASSERT_EQ(period.days().size(), 3);
  EXPECT_EQ(period.days()[0].day, QDate(2024, 10, 7));
  EXPECT_EQ(period.days()[1].day, QDate(2024, 10, 8));
  EXPECT_EQ(period.days()[2].day, QDate(2024, 10, 10));
  QStringList met;
  for (const r211::R211Destination& d : period.destinations()) met << d.sigla;
  EXPECT_EQ(met, (QStringList{"D1", "D2", "D3", "D4", "D5", "D6", "D7"}));

  const r211::R211PeriodTable table = period.daysTable();
  ASSERT_EQ(table.rows.size(), 4);  // three days and the totals
  const auto col = [&](const QString& title) { return int(table.titles.indexOf(title)); };
  for (qsizetype i = 0; i < period.days().size(); ++i) {
    const QDate day = period.days()[i].day;
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    R211Report single(*connection, [] { return std::nullopt; });
    single.prepare(kLine, day);
    R211Report fromPeriod(*connection, [] { return std::nullopt; });
    const long long before = standin::statementsRun(connection->database());
    fromPeriod.prepare(period.rowFields(), period.days()[i]);
    EXPECT_EQ(standin::statementsRun(connection->database()), before);
    EXPECT_EQ(fromPeriod.shownDestinations(), single.shownDestinations());
    EXPECT_EQ(fromPeriod.otherDestinationsLine(), single.otherDestinationsLine());
    EXPECT_EQ(fromPeriod.otherDestinationsLine(),
              i == 1 ? QStringLiteral("Outros destinos: D7 14") : QString());
    EXPECT_EQ(rowTexts(fromPeriod), rowTexts(single));

    const QVector<QVariant>& row = table.rows[i];
    EXPECT_EQ(row[0].toDateTime().date(), day);
    EXPECT_EQ(row[col("Aberturas")].toDouble(), single.cds_Relatorio().recordCount());
    for (const auto& [title, field] : {std::pair{"Habilitados Abate", "TOTAL_HABILITADO_ABATE"},
                                       {"PH Fora da Faixa", "TOTAL_PH_FORA_FAIXA"},
                                       {"Tempo de Maturação", "TOTAL_TEMPO_MATURACAO"},
                                       {"Mercado Interno", "TOTAL_MERCADO_INTERNO"}})
      EXPECT_EQ(row[col(QString::fromUtf8(title))].toDouble(), columnSum(single, field)) << title;
    const QStringList shown = single.shownDestinations();
    for (int slot = 1; slot <= shown.size(); ++slot)
      EXPECT_EQ(row[col(shown[slot - 1])].toDouble(),
                columnSum(single, "TOTAL" + QString::number(slot)))
          << shown[slot - 1].toStdString();
  }
  // The 8th's seventh destination, which its report names under its totals: D7's 7 records,
  // 14 sides.
  EXPECT_EQ(table.rows[1][col("D7")].toDouble(), 14);
  const QVector<QVariant>& totals = table.rows.last();
  EXPECT_EQ(totals[0].toString(), QStringLiteral("Total"));
  EXPECT_EQ(totals[col("Aberturas")].toDouble(), 6);
  EXPECT_EQ(totals[col("Habilitados Abate")].toDouble(), 2 * (3 + 2 + 4 + 1 + 2 + 2 + 28 + 5 + 1));
  EXPECT_EQ(totals[col("PH Fora da Faixa")].toDouble(), 2 * (2 + 2 + 5));
  EXPECT_EQ(totals[col("% PH Fora da Faixa")].toDouble(), 18.75);  // 18 of 96
}

// One statement fetches the period, however many days it holds.
TEST_F(R211PeriodDays, APeriodCostsOneStatementWhateverItsLength) {
  for (const QDate& to : {kFrom, kTo, kTo.addDays(300)}) {
    R211Period period(*connection);
    const long long before = standin::statementsRun(connection->database());
    period.fetch(kLine, kFrom, to);
    period.daysTable();
    period.chambersTable();
    EXPECT_EQ(standin::statementsRun(connection->database()) - before, 1)
        << to.toString(Qt::ISODate).toStdString();
  }
}

// Chambers come worst pH rate first, with their openings and sides over the whole period.
TEST_F(R211PeriodDays, ChambersComeWorstPhRateFirst) {
  R211Period period(*connection);
  period.fetch(kLine, kFrom, kTo);
  const r211::R211PeriodTable table = period.chambersTable();
  struct Row {
    double chamber, openings, enabled, ph;
    double phRate;
  };
  // Chamber 2: 4 pH sides of 8 on the 7th and 10 of 12 on the 10th; chamber 1: 4 of 20 on the
  // 7th, none of 24 on the 8th; chamber 3: none of 32.
  const Row expected[] = {{2, 2, 20, 14, 70}, {1, 3, 44, 4, 9.09}, {3, 1, 32, 0, 0}};
  ASSERT_EQ(table.rows.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QVector<QVariant>& r = table.rows[i];
    EXPECT_EQ(r[0].toDouble(), expected[i].chamber);
    EXPECT_EQ(r[2].toDouble(), expected[i].openings);
    EXPECT_EQ(r[3].toDouble(), expected[i].enabled);
    EXPECT_EQ(r[4].toDouble(), expected[i].ph);
    EXPECT_EQ(r[6].toDouble(), expected[i].phRate);
  }
}

}  // namespace
