#include <gtest/gtest.h>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "platform/core/shortdate.h"
#include "platform/core/wholefile.h"
#include "platform/report/device.h"
#include "platform/standin/standin.h"
#include "reports/r211/r211json.h"
#include "reports/r211/r211report.h"
#include "support/pdf.h"
#include "support/standin.h"

using namespace vrexa;
using vrexa::r211::R211Report;

namespace {

const QDate kDay(2024, 10, 7);
constexpr double kLine = 10;

// A slaughter day of one line: destinations D1..Dn (D1 for the domestic market), chambers 1..3.
class R211Day : public ::testing::Test {
 protected:
  void SetUp() override {
    sql(
        {"INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, SIF, CIDADE, UF) "
         "VALUES (1, '1234', 'Cidade', 'MT')",
         "INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
         "ATIVA, TIPO_PROCESSO) VALUES (10, 1, 'Bovinos', 1, 'M')"});
    for (int c = 1; c <= 3; ++c) addChamber(c);
  }

  void destinations(int n) {
    for (int d = 1; d <= n; ++d)
      sql(QString("INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, "
                  "MERCADO_INTERNO) VALUES (%1, 'D%1', %2)")
              .arg(d)
              .arg(d == 1 ? 1 : 0));
  }
  void opening(int id, int chamber, const QDate& day = kDay) {
    sql(QString("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA,"
                " ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (%1, %2, 10, DATE '%3')")
            .arg(id)
            .arg(chamber)
            .arg(day.toString(Qt::ISODate)));
  }
  // One carcass side of a new record whose lot sends it to `destination`.
  void side(int openingId, int destination, int banda = 1) {
    item(openingId, record({destination}), banda);
  }
  // A new slaughter record: its lot's destination, pH destinations of sides 1 and 2, final
  // class destination and anomalies (0 or "" for none).
  struct Record {
    int lot = 0, ph = 0, phB = 0, finalClass = 0;
    QStringList anomalies;
  };
  int record(const Record& r) {
    auto orNull = [](int id) { return id ? QString::number(id) : QString("NULL"); };
    ++record_;
    sql(QString("INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) "
                "VALUES (%1, %2)")
            .arg(record_)
            .arg(orNull(r.lot)));
    sql(QString("INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE, "
                "PROCEDENCIA_PH, PROCEDENCIA_PH_B, PROCEDENCIA_CLASSFINAL) "
                "VALUES (%1, %1, %2, %3, %4)")
            .arg(record_)
            .arg(orNull(r.ph), orNull(r.phB), orNull(r.finalClass)));
    for (const QString& reason : r.anomalies)
      sql(QString("INSERT INTO VREXA_PEC.HISTORICO_ANOMALIA (ID_REGISTRO_ABATE, "
                  "MOTIVO_DESCLASSIFICACAO) VALUES (%1, '%2')")
              .arg(record_)
              .arg(reason));
    return record_;
  }
  void item(int openingId, int recordId, int banda) {
    sql(QString("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                "(ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (%1, %2, %3)")
            .arg(openingId)
            .arg(recordId)
            .arg(banda));
  }
  void addChamber(int c) {
    sql(QString("INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) "
                "VALUES (%1, %1, 'Camara %1')")
            .arg(c));
  }

  std::unique_ptr<R211Report> report(data::Connection& c) {
    auto r = std::make_unique<R211Report>(c, [this]() -> std::optional<QImage> {
      ++logoLoads;
      return std::nullopt;
    });
    return r;
  }

  QVector<double> column(R211Report& r, const QString& field) {
    QVector<double> out;
    auto& cds = r.cds_Relatorio();
    for (cds.first(); !cds.eof(); cds.next()) out << cds.fieldByName(field).asFloat();
    return out;
  }

  // Runs the statements gathered so far in one owner session, then connects as the user.
  std::unique_ptr<data::Connection> connect() {
    db.sql(pending_);
    pending_.clear();
    return db.connect();
  }

  test::StandinDb db;
  int logoLoads = 0;

 private:
  // The day is written as the database's owner, all at once when the test connects.
  void sql(const QString& statement) { pending_ << statement; }
  void sql(std::initializer_list<const char*> statements) {
    for (const char* s : statements) pending_ << QString::fromUtf8(s);
  }

  QStringList pending_;
  int record_ = 0;
};

// Each record in a chamber of its own; the detail band fills the cells as the report is laid out.
TEST_F(R211Day, EachSideCountsAndFillsItsCellByItsOwnRule) {
  destinations(3);  // D1 is the domestic market
  struct Case {
    const char* rule;
    Record record;
    std::vector<int> sides;
    std::vector<double> counts;  // enabled, pH out of range, maturation, domestic market
    std::vector<double> cells;   // D1, D2, D3
  };
  const Case cases[] = {
      {"the lot's destination", {.lot = 1}, {1}, {1, 0, 0, 1}, {1, 0, 0}},
      {"side 2's pH destination before the lot's",
       {.lot = 1, .phB = 3},
       {2},
       {1, 0, 0, 0},
       {0, 0, 1}},
      {"both sides of a record, each by its own pH destination",
       {.lot = 1, .ph = 3, .phB = 2},
       {1, 2},
       {2, 0, 0, 0},
       {0, 1, 1}},
      {"no pH destination: the lot counts, the final class takes the cell",
       {.lot = 1, .finalClass = 2},
       {1},
       {1, 0, 0, 1},
       {0, 1, 0}},
      {"only a final class: no count, still a cell",
       {.finalClass = 3},
       {1},
       {0, 0, 0, 0},
       {0, 0, 1}},
      {"no destination at all: out of pH range all the same",
       {.anomalies = {"PH"}},
       {1},
       {0, 1, 0, 0},
       {0, 0, 0}},
      {"maturation time not met",
       {.lot = 2, .anomalies = {"MAT-NC"}},
       {2},
       {1, 0, 1, 0},
       {0, 1, 0}},
      {"both anomalies: in neither rejection column",
       {.lot = 2, .anomalies = {"PH", "MAT-NC"}},
       {1},
       {1, 0, 0, 0},
       {0, 1, 0}},
  };
  int number = 10;
  for (const Case& c : cases) {
    addChamber(number);
    opening(number, number);
    const int id = record(c.record);
    for (int banda : c.sides) item(number, id, banda);
    ++number;
  }
  auto conn = connect();
  auto r = report(*conn);
  r->prepare(kLine, kDay);
  EXPECT_EQ(r->shownDestinations(), (QStringList{"D1", "D2", "D3"}));
  r->ppRelatorio().PrintToDevices();
  auto& rows = r->cds_Relatorio();
  ASSERT_EQ(rows.recordCount(), int(std::size(cases)));
  rows.first();
  for (const Case& c : cases) {
    std::vector<double> counts, cells;
    for (const char* f : {"TOTAL_HABILITADO_ABATE", "TOTAL_PH_FORA_FAIXA", "TOTAL_TEMPO_MATURACAO",
                          "TOTAL_MERCADO_INTERNO"})
      counts.push_back(rows.fieldByName(f).asFloat());
    for (const char* f : {"TOTAL1", "TOTAL2", "TOTAL3"})
      cells.push_back(rows.fieldByName(f).asFloat());
    EXPECT_EQ(counts, c.counts) << c.rule;
    EXPECT_EQ(cells, c.cells) << c.rule;
    rows.next();
  }
}

// On the plant's server every statement is a round trip: a run costs the same few whatever its
// number of openings, and laying it out again (printing from the preview) costs none and prints
// what the preview showed.
TEST_F(R211Day, ARunCostsThreeStatementsWhateverItsSizeAndANewLayoutNone) {
  destinations(7);
  for (int o = 1; o <= 24; ++o) {
    opening(o, 1 + o % 3);
    side(o, 1 + o % 7, 1 + o % 2);
  }
  const QDate oneOpening(2024, 10, 8), noOpening(2024, 10, 9);
  opening(50, 2, oneOpening);
  side(50, 4);
  auto conn = connect();
  auto r = report(*conn);
  report::ScreenDevice screen;
  r->ppRelatorio().attachDevice(&screen);
  auto statements = [&] { return standin::statementsRun(conn->database()); };
  auto sums = [&] {
    std::vector<double> out;
    for (int s = 1; s <= 6; ++s)
      out.push_back(r->ppRelatorio().element<report::FieldSum>(QString("ppSum%1").arg(s)).total());
    return out;
  };
  const struct {
    QDate day;
    int rows;
    long long statements;
    std::vector<double> sums;
  } runs[] = {{kDay, 24, 3, {3, 4, 4, 4, 3, 3}},
              {oneOpening, 1, 3, {1, 0, 0, 0, 0, 0}},
              {noOpening, 0, 2, {0, 0, 0, 0, 0, 0}}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.day.toString(Qt::ISODate).toStdString());
    const long long before = statements();
    r->prepare(kLine, run.day);
    r->ppRelatorio().PrintToDevices();
    EXPECT_EQ(statements() - before, run.statements);
    EXPECT_EQ(r->cds_Relatorio().recordCount(), run.rows);
    EXPECT_EQ(sums(), run.sums);
    r->ppRelatorio().PrintToDevices();
    EXPECT_EQ(statements() - before, run.statements);
    EXPECT_EQ(sums(), run.sums);
  }
  r->ppRelatorio().detachDevice(&screen);
}

TEST_F(R211Day, SeventhDestinationGetsNoSlotAndItsSidesNoCell) {
  destinations(7);
  opening(1, 1);
  for (int d = 1; d <= 7; ++d) side(1, d);
  auto conn = connect();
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

// A cell counts the sides of its own opening, as the row's other counts do: a chamber opened
// twice is not counted twice in the totals.
TEST_F(R211Day, AChamberOpenedTwiceGivesTwoRowsEachWithItsOwnCells) {
  destinations(2);
  opening(1, 1);
  opening(2, 1);
  opening(3, 2);
  side(1, 1);
  side(1, 2, 2);
  side(2, 2);
  side(3, 1);
  auto conn = connect();
  auto r = report(*conn);
  r->prepare(kLine, kDay);
  r->fillAllCounts();
  EXPECT_EQ(column(*r, "NUMERO_CAMARA"), (QVector<double>{1, 1, 2}));
  // Rows of one chamber come in either order: each row as (opening, enabled, D1, D2).
  std::vector<std::vector<double>> rows;
  auto& cds = r->cds_Relatorio();
  for (cds.first(); !cds.eof(); cds.next()) {
    std::vector<double> row;
    for (const char* f :
         {"ID_HISTORICO_ABERTURA_CAMARA", "TOTAL_HABILITADO_ABATE", "TOTAL1", "TOTAL2"})
      row.push_back(cds.fieldByName(f).asFloat());
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::vector<double>>{{1, 2, 1, 1}, {2, 1, 0, 1}, {3, 1, 1, 0}}));
}

// Chamber 1 opened twice and chamber 2 once on a day of eight destinations: every row counts its
// own opening, the totals count every side once, and the two destinations without a column are
// named under the totals, in the preview's status line and in every output. The next day, with
// two destinations, names none.
TEST_F(R211Day, EightDestinationsAndAChamberOpenedTwiceLoseNoSideInAnyOutput) {
  destinations(8);
  opening(1, 1);
  opening(2, 1);
  opening(3, 2);
  for (int d : {1, 2, 7, 7, 8}) side(1, d);
  for (int d : {2, 3, 7}) side(2, d, 2);
  for (int d : {4, 5, 6, 8}) side(3, d);
  opening(4, 1, kDay.addDays(1));
  for (int d : {1, 2}) side(4, d);
  auto conn = connect();
  auto r = report(*conn);
  QTemporaryDir dir;
  const QString json = dir.filePath("dia.json"), pdf = dir.filePath("dia.pdf");
  const QString xlsx = dir.filePath("dia.xlsx"), csv = dir.filePath("dia.csv");
  const struct {
    QDate day;
    // by opening: enabled, then the sides of every destination of the day
    std::map<double, std::vector<double>> rows;
    std::vector<double> sums;  // ppSum1..6
    const char* others;
  } days[] = {{kDay,
               {{1, {5, 1, 1, 0, 0, 0, 0, 2, 1}},
                {2, {3, 0, 1, 1, 0, 0, 0, 1, 0}},
                {3, {4, 0, 0, 0, 1, 1, 1, 0, 1}}},
               {1, 2, 1, 1, 1, 1},
               "Outros destinos: D7 3, D8 2"},
              {kDay.addDays(1), {{4, {2, 1, 1}}}, {1, 1, 0, 0, 0, 0}, ""}};
  for (const auto& day : days) {
    SCOPED_TRACE(day.day.toString(Qt::ISODate).toStdString());
    r->prepare(kLine, day.day);
    r->ppRelatorio().printToPdf(pdf);
    std::vector<double> sums;
    for (int s = 1; s <= 6; ++s)
      sums.push_back(r->ppRelatorio().element<report::FieldSum>(QString("ppSum%1").arg(s)).total());
    EXPECT_EQ(sums, day.sums);
    EXPECT_EQ(r->otherDestinationsLine(), day.others);
    EXPECT_EQ(r->ppRelatorio().notice(), day.others);

    // The rows and the JSON: each opening's counts, its six cells and every destination.
    {
      WholeFile out(json);
      r211::writeR211Json(*r, out);
      out.commit();
    }
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll())["rows"].toArray();
    std::map<double, std::vector<double>> got;
    for (const QJsonValue& row : rows) {
      std::vector<double>& counts = got[row["ID_HISTORICO_ABERTURA_CAMARA"].toDouble()];
      counts.push_back(row["TOTAL_HABILITADO_ABATE"].toDouble());
      const QJsonArray destinations = row["DESTINOS"].toArray();
      for (int i = 0; i < destinations.size(); ++i) {
        counts.push_back(destinations[i]["QTDE"].toDouble());
        EXPECT_EQ(destinations[i]["SIGLA"].toString(), QString("D%1").arg(i + 1));
        if (i < 6) EXPECT_EQ(row[QString("TOTAL%1").arg(i + 1)], destinations[i]["QTDE"]);
      }
    }
    EXPECT_EQ(got, day.rows);

#if !defined(_WIN32)  // poppler's tools and Debian's Python are Linux programs
    // The PDF names the others under the totals, and itself after the report.
    const QString text = test::runTool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(text.contains("Outros destinos:"), *day.others != 0);
    if (*day.others) EXPECT_TRUE(text.contains(day.others)) << text.toStdString();
    const QString info = test::runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(
        QRegularExpression("Title: +R211 - Relatório Mapeamento Rebaixamento PH e Maturação\n")))
        << info.toStdString();

    // The spreadsheet and the text table, read back by an independent reader.
    r->ppRelatorio().printToTable(xlsx, report::TableFormat::Xlsx);
    r->ppRelatorio().printToTable(csv, report::TableFormat::Csv);
    QProcess check;
    check.start(QStringLiteral(R211_PYTHON), {QStringLiteral(R211_TABLE_CHECK), json, xlsx, csv});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
#endif
  }
}

// The JSON is streamed row by row; it must stay the document QJsonDocument makes of the filled
// rows (the form the outside service has always been given), empty day included.
TEST_F(R211Day, TheJsonIsTheIndentedDocumentOfTheFilledRows) {
  destinations(3);
  opening(1, 1);
  opening(2, 1);
  opening(3, 2);
  side(1, 1);
  side(2, 2, 2);
  side(3, 3);
  item(3, record({.lot = 1, .ph = 2, .anomalies = {"PH"}}), 1);
  auto conn = connect();
  auto r = report(*conn);
  for (const QDate& day : {kDay, kDay.addDays(1)}) {
    SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
    r->prepare(kLine, day);
    QBuffer streamed;
    streamed.open(QIODevice::WriteOnly);
    r211::writeR211Json(*r, streamed);

    QJsonArray rows;
    data::ClientDataSet& cds = r->cds_Relatorio();
    for (cds.first(); !cds.eof(); cds.next()) {
      QJsonObject row;
      for (int i = 0; i < cds.fieldCount(); ++i) {
        const data::Field f = cds.field(i);
        row.insert(cds.fieldDef(i).name, f.isNull()                  ? QJsonValue()
                                         : data::isNumeric(f.type()) ? QJsonValue(f.asFloat())
                                         : f.type() == data::FieldType::DateTime
                                             ? QJsonValue(formatShortDate(f.asDateTime().date()))
                                             : QJsonValue(f.asString()));
      }
      // Every destination of the day with the row's sides, in the day's order.
      QJsonArray destinations;
      for (const R211Report::DestinationCount& d : r->rowDestinations())
        destinations.append(
            QJsonObject{{"SIGLA", d.sigla}, {"ID_DESTINO_ABATE", d.id}, {"QTDE", d.count}});
      row.insert("DESTINOS", destinations);
      rows.append(row);
    }
    const QJsonObject document{{"destinations", QJsonArray::fromStringList(r->shownDestinations())},
                               {"rows", rows}};
    EXPECT_EQ(streamed.data().toStdString(), QJsonDocument(document).toJson().toStdString());
    EXPECT_EQ(rows.size(), day == kDay ? 3 : 0);
  }
}

TEST_F(R211Day, ARunAfterARunLaysOutAsAFirstRunAndTheLogoIsFetchedOnce) {
  destinations(3);
  opening(1, 1);
  for (int d = 1; d <= 3; ++d) side(1, d);
  auto conn = connect();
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

// A file, a print job and a shared printer's queue are named after the report, its line and
// its day.
TEST_F(R211Day, TheReportShowsThumbnailsAndMaySaveAPdfOrAnArchiveNamedAfterTheRun) {
  auto conn = connect();
  const auto r = report(*conn);
  report::Report& layout = r->ppRelatorio();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_TRUE(layout.showThumbnails());
  EXPECT_EQ(layout.documentName(), "R211 - Relatório Mapeamento Rebaixamento PH e Maturação");
  EXPECT_TRUE(layout.outputToFile().allowed);
  EXPECT_EQ(layout.outputToFile().expandedFileName(), documents + "/R211.pdf");
  const struct {
    double line;
    QDate day;
    const char* file;
  } runs[] = {{kLine, kDay, "/R211 - Linha 10 - 07-10-2024.pdf"},
              {1, QDate(2026, 12, 17), "/R211 - Linha 1 - 17-12-2026.pdf"},
              {1, QDate(), "/R211 - Linha 1.pdf"}};
  for (const auto& run : runs) {
    r->prepare(run.line, run.day);
    EXPECT_EQ(layout.outputToFile().expandedFileName(), documents + run.file);
    EXPECT_EQ(layout.outputToFile().withSuffix(".xlsx").expandedFileName(),
              documents + QString(run.file).replace(".pdf", ".xlsx"));
  }
  EXPECT_TRUE(layout.outputToArchive().allowed);
  EXPECT_EQ(layout.outputToArchive().expandedFileName(), documents + "/ReportArchive.raf");
}

}  // namespace
