#include <gtest/gtest.h>
#include <QStandardPaths>

#include "../../support/standin_fixture.h"
#include "reports/r211/r211report.h"

using namespace vrexa;
using vrexa::r211::R211Report;

namespace {

const QDate kDay(2024, 10, 7);
constexpr double kLine = 10;

// A slaughter day of one line: destinations D1..Dn (D1 for the domestic market), chambers 1..3.
class R211Day : public ::testing::Test {
 protected:
  void SetUp() override {
    db.sql(
        {"INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) "
         "VALUES (1, '1234', 'Cidade', 'MT')",
         "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
         "ATIVA, TIPO_PROCESSO) VALUES (10, 1, 'Bovinos', 1, 'M')"});
    for (int c = 1; c <= 3; ++c)
      db.sql(QString("INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) "
                     "VALUES (%1, %1, 'Camara %1')")
                 .arg(c));
  }

  void destinations(int n) {
    for (int d = 1; d <= n; ++d)
      db.sql(QString("INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, "
                     "MERCADO_INTERNO) VALUES (%1, 'D%1', %2)")
                 .arg(d)
                 .arg(d == 1 ? 1 : 0));
  }
  void opening(int id, int chamber) {
    db.sql(QString("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA,"
                   " ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (%1, %2, 10, DATE "
                   "'2024-10-07')")
               .arg(id)
               .arg(chamber));
  }
  // One carcass side of a new record whose lot sends it to `destination`.
  void side(int openingId, int destination, int banda = 1) {
    ++record_;
    db.sql(QString("INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) "
                   "VALUES (%1, %2)")
               .arg(record_)
               .arg(destination));
    db.sql(QString("INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) "
                   "VALUES (%1, %1)")
               .arg(record_));
    db.sql(QString("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                   "(ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (%1, %2, %3)")
               .arg(openingId)
               .arg(record_)
               .arg(banda));
  }

  std::unique_ptr<R211Report> report(data::Connection& c) {
    auto r = std::make_unique<R211Report>(c, [this]() -> std::optional<QImage> {
      ++logoLoads;
      return std::nullopt;
    });
    r->slaughterDate = [] { return kDay; };
    return r;
  }

  QVector<double> column(R211Report& r, const QString& field) {
    QVector<double> out;
    auto& cds = r.cds_Relatorio();
    for (cds.first(); !cds.eof(); cds.next()) out << cds.fieldByName(field).asFloat();
    return out;
  }

  test::StandinDb db;
  int logoLoads = 0;

 private:
  int record_ = 0;
};

TEST_F(R211Day, SeventhDestinationGetsNoSlotAndItsSidesNoCell) {
  destinations(7);
  opening(1, 1);
  for (int d = 1; d <= 7; ++d) side(1, d);
  auto conn = db.connect();
  auto r = report(*conn);
  r->prepare(kLine, kDay);
  EXPECT_EQ(r->shownDestinations(), (QStringList{"D1", "D2", "D3", "D4", "D5", "D6"}));
  r->fillAllCounts();
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(column(*r, QString("TOTAL%1").arg(s)), QVector<double>{1}) << s;
    EXPECT_EQ(r->cds_Relatorio().fieldByName(QString("CABECALHO%1").arg(s)).asString(),
              QString("D%1").arg(s));
    EXPECT_TRUE(r->ppRelatorio().element(QString("ppRet%1").arg(s)).visible);
  }
  EXPECT_EQ(column(*r, "TOTAL_HABILITADO_ABATE"), QVector<double>{7});
  EXPECT_EQ(column(*r, "TOTAL_MERCADO_INTERNO"), QVector<double>{1});
}

TEST_F(R211Day, AChamberOpenedTwiceGivesTwoRowsWithEqualCells) {
  destinations(2);
  opening(1, 1);
  opening(2, 1);
  opening(3, 2);
  side(1, 1);
  side(1, 2, 2);
  side(2, 2);
  side(3, 1);
  auto conn = db.connect();
  auto r = report(*conn);
  r->prepare(kLine, kDay);
  r->fillAllCounts();
  EXPECT_EQ(column(*r, "NUMERO_CAMARA"), (QVector<double>{1, 1, 2}));
  EXPECT_EQ(column(*r, "TOTAL_HABILITADO_ABATE"), (QVector<double>{2, 1, 1}));
  EXPECT_EQ(column(*r, "TOTAL1"), (QVector<double>{1, 1, 1}));
  EXPECT_EQ(column(*r, "TOTAL2"), (QVector<double>{2, 2, 0}));
}

TEST_F(R211Day, ARunAfterARunLaysOutAsAFirstRunAndTheLogoIsFetchedOnce) {
  destinations(3);
  opening(1, 1);
  for (int d = 1; d <= 3; ++d) side(1, d);
  auto conn = db.connect();
  auto r = report(*conn);
  auto fresh = report(*conn);
  r->prepare(kLine, kDay);                // three destinations
  r->prepare(kLine, QDate(2024, 10, 8));  // none
  r->ppRelatorio().PrintToDevices();
  r->ppRelatorio().PrintToDevices();
  fresh->prepare(kLine, QDate(2024, 10, 8));
  for (const QString n : {"ppRet1", "ppRetMI", "ppLnMI", "ppLineTotal", "ppRetDesclassificados",
                          "ppTxtClassificados", "ppTxtTotal1", "ppSum1", "ppLn1"}) {
    EXPECT_FLOAT_EQ(r->ppRelatorio().element(n).left(), fresh->ppRelatorio().element(n).left());
    EXPECT_FLOAT_EQ(r->ppRelatorio().element(n).width(), fresh->ppRelatorio().element(n).width());
    EXPECT_EQ(r->ppRelatorio().element(n).visible, fresh->ppRelatorio().element(n).visible)
        << n.toStdString();
  }
  EXPECT_NEAR(r->ppRelatorio().element("ppRetMI").left(), 4.9379, 5e-5);
  EXPECT_EQ(logoLoads, 1);
  EXPECT_EQ(r->cds_Relatorio().recordCount(), 0);
}

TEST_F(R211Day, TheReportShowsThumbnailsAndMaySaveAPdfOrAnArchiveInTheDocumentsFolder) {
  auto conn = db.connect();
  const auto r = report(*conn);
  const report::Report& layout = r->ppRelatorio();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_TRUE(layout.showThumbnails);
  EXPECT_TRUE(layout.outputToFile.allowed);
  EXPECT_EQ(layout.outputToFile.expandedFileName(), documents + "/Report.pdf");
  EXPECT_TRUE(layout.outputToArchive.allowed);
  EXPECT_EQ(layout.outputToArchive.expandedFileName(), documents + "/ReportArchive");
}

}  // namespace
