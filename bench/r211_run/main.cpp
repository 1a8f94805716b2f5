// The R211 run from its start to the last page in the screen device, on a demo day (about 40
// chamber openings, six destinations) and on a stress day (about 400 openings). Prints, for
// each, the median time of a few runs, the statements executed by one run and the peak
// resident memory of the whole process. Run by hand.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "platform/data/command.h"
#include "platform/data/connection.h"
#include "platform/report/device.h"
#include "platform/standin/admin.h"
#include "platform/standin/demo.h"
#include "platform/standin/standin.h"
#include "reports/r211/r211report.h"

using namespace vrexa;

namespace {

const QString kUser = QStringLiteral("BENCH");
const QString kPassword = QStringLiteral("bench-password");
const QString kRole = QStringLiteral("BENCHROLEPASSWORD0123456789AB");

void ownerSql(QSqlDatabase& db, const QString& oracle) {
  QSqlQuery q(db);
  if (!q.exec(standin::translate(oracle))) qFatal("%s", qPrintable(oracle));
}

// A stress day: the openings of ten demo days of the main line copied onto the day after the
// last one, each copied day into its own set of chambers (a plant ten times the size), so the
// day has about ten times the openings with the same destinations.
QDate addStressDay(QSqlDatabase& db, const standin::DemoSummary& demo) {
  const QDate stress = demo.lastDay.addDays(1);
  for (int k = 1; k <= 10; ++k) {
    const QString day = demo.lastDay.addDays(1 - k).toString("yyyy-MM-dd");
    const QString shift = QString::number(k * 100000);
    ownerSql(db, QStringLiteral("INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, "
                                "DESCRICAO) SELECT ID_CAMARA + %1, NUMERO_CAMARA + %2, DESCRICAO "
                                "FROM VREXA_MAT.CAMARA WHERE ID_CAMARA < 100000")
                     .arg(shift)
                     .arg(k * 100));
    ownerSql(db, QStringLiteral("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA "
                                "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, "
                                "DATA_ABATE) SELECT ID_HISTORICO_ABERTURA_CAMARA + %1, ID_CAMARA + "
                                "%1, ID_LINHA_PRODUCAO, DATE '%2' FROM "
                                "VREXA_PEC.HISTORICO_ABERTURA_CAMARA WHERE ID_LINHA_PRODUCAO = %3 "
                                "AND DATA_ABATE = DATE '%4'")
                     .arg(shift, stress.toString("yyyy-MM-dd"))
                     .arg(demo.mainLine)
                     .arg(day));
    ownerSql(db, QStringLiteral("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                                "(ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) SELECT "
                                "I.ID_HISTORICO_ABERTURA_CAMARA + %1, I.ID_REGISTRO_ABATE, I.BANDA "
                                "FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, "
                                "VREXA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE "
                                "H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA "
                                "AND H.ID_LINHA_PRODUCAO = %2 AND H.DATA_ABATE = DATE '%3'")
                     .arg(shift)
                     .arg(demo.mainLine)
                     .arg(day));
  }
  return stress;
}

struct Measure {
  double medianMs;
  int statements;
  int rows;
  int pages;
  int destinations;
};

Measure measure(data::Connection& c, double line, const QDate& day) {
  std::vector<double> times;
  Measure m{};
  for (int run = 0; run < 5; ++run) {
    r211::R211Report report(c, [] { return std::nullopt; });
    report.slaughterDate = [day] { return day; };
    report::ScreenDevice screen;
    report.ppRelatorio().attachDevice(&screen);
    QElapsedTimer t;
    t.start();
    report.prepare(line, day);
    report.ppRelatorio().PrintToDevices();
    times.push_back(t.nsecsElapsed() / 1e6);
    m.statements = report.statementsExecuted();
    m.rows = report.cds_Relatorio().recordCount();
    m.pages = screen.pageCount();
    m.destinations = int(report.shownDestinations().size());
    report.ppRelatorio().detachDevice(&screen);
  }
  std::sort(times.begin(), times.end());
  m.medianMs = times[times.size() / 2];
  return m;
}

// The latest demo day whose report shows six destination columns.
QDate sixDestinationDay(data::Connection& c, double line, const standin::DemoSummary& demo) {
  r211::R211Report report(c, [] { return std::nullopt; });
  for (QDate d = demo.lastDay; d >= demo.firstDay; d = d.addDays(-1)) {
    report.prepare(line, d);
    if (report.shownDestinations().size() == 6) return d;
  }
  return demo.lastDay;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.db");
  standin::DemoOptions options;
  options.days = 30;
  const standin::DemoSummary demo = standin::createDemoDatabase(path, options);
  QDate stress;
  {
    standin::OwnerConnection owner(path);
    standin::createUser(owner.database(), kUser, kPassword);
    standin::setRolePassword(owner.database(), kRole);
    standin::grantCompany(owner.database(), kUser, demo.mainCompany);
    stress = addStressDay(owner.database(), demo);
  }

  data::Connection c("OracleConnection");
  c.params().setValue(data::ConnectionParams::kDatabase, "sqlite:" + path);
  c.params().setValue(data::ConnectionParams::kUserName, kUser);
  c.params().setValue(data::ConnectionParams::kPassword, kPassword);
  c.afterConnect = [](data::Connection& conn) {
    data::Command cmd(conn);
    cmd.setSql("SET ROLE VREXA_USER IDENTIFIED BY " + kRole);
    cmd.execute();
  };
  c.open();

  const Measure small = measure(c, demo.mainLine, sixDestinationDay(c, demo.mainLine, demo));
  const Measure large = measure(c, demo.mainLine, stress);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("demo day   : %4d openings, %d destinations, %3d pages, %6.1f ms, %5d statements\n",
              small.rows, small.destinations, small.pages, small.medianMs, small.statements);
  std::printf("stress day : %4d openings, %d destinations, %3d pages, %6.1f ms, %5d statements\n",
              large.rows, large.destinations, large.pages, large.medianMs, large.statements);
  std::printf("ratio      : %.2f (target at most 11)\n", large.medianMs / small.medianMs);
  std::printf("peak memory: %.1f MB (whole process; target under 200 MB)\n",
              usage.ru_maxrss / 1024.0);
  std::printf("targets    : demo day under 300 ms, stress day under 3000 ms\n");
  return 0;
}
