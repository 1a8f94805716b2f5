// The R211 run from its start to the last page in the screen device, on a demo day (about 40
// chamber openings, six destinations) and on two stress days (about 400 and 4,000 openings).
// For each day it prints the statements one run costs, the statements a second layout of the
// same run costs, the median time of a few runs beside the median time of one set-based
// statement that computes the same rows (limit.sql, checked equal to the run's rows cell for
// cell) and their ratio, in elapsed and in processor time (on a busy machine the elapsed time
// grows with the other work). The same for the run to JSON (the rows fetched, every cell filled,
// the file written), the work of the command line's --json. Then the 400-opening run with every
// statement waiting 1 ms, as on a server across the plant's network, and the peak resident memory
// of a process that does one 4,000-opening run (the highest of twenty such processes), to the
// screen and to JSON, and of one that writes the JSON of a 16,000-opening day beside one that only
// reads the limit statement's rows. Then the period summary of the demo's 30 days beside one
// set-based statement of every opening's report row over the period (period_limit.sql). Run by
// hand; "--check" (a test) only checks, on the demo day, that the limit statement still gives the
// run's rows and that the run keeps within its statements, and that the period limit still gives
// the rows of the period's days, fetched in one statement.
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/wholefile.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/report/device.h"
#include "platform/standin/admin.h"
#include "platform/standin/backend.h"
#include "platform/standin/demo.h"
#include "platform/standin/standin.h"
#include "reports/r211/r211json.h"
#include "reports/r211/r211period.h"
#include "reports/r211/r211report.h"
#include "stressday/stressday.h"

using namespace vrexa;

namespace {

long long statementsRun(data::Connection& c) {
  return standin::statementsRun(c.database());
}

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Median elapsed and processor time of a few runs: on a busy machine the processor time still
// tells what the work costs.
struct Time {
  double ms = 0;
  double cpuMs = 0;
};

// Median times of a few runs of each body, the bodies taking turns: on a busy machine each
// then meets the same other work, and their ratio holds.
std::vector<Time> medians(int times, const std::vector<std::function<void()>>& bodies) {
  std::vector<std::vector<double>> ms(bodies.size()), cpu(bodies.size());
  for (int i = 0; i < times; ++i)
    for (size_t b = 0; b < bodies.size(); ++b) {
      QElapsedTimer t;
      const double cpuStart = cpuMs();
      t.start();
      bodies[b]();
      ms[b].push_back(t.nsecsElapsed() / 1e6);
      cpu[b].push_back(cpuMs() - cpuStart);
    }
  std::vector<Time> out;
  for (size_t b = 0; b < bodies.size(); ++b) {
    std::sort(ms[b].begin(), ms[b].end());
    std::sort(cpu[b].begin(), cpu[b].end());
    out.push_back({ms[b][times / 2], cpu[b][times / 2]});
  }
  return out;
}

Time median(int times, const std::function<void()>& body) {
  return medians(times, {body}).front();
}

// One run as the form does it: the rows fetched and fitted, then laid out to the last page.
struct Run {
  long long statements = 0;
  long long relayoutStatements = 0;
  int rows = 0;
  int pages = 0;
};

Run runOnce(data::Connection& c, double line, const QDate& day) {
  Run out;
  r211::R211Report report(c, [] { return std::nullopt; });
  report::ScreenDevice screen;
  report.ppRelatorio().attachDevice(&screen);
  const long long before = statementsRun(c);
  report.prepare(line, day);
  report.ppRelatorio().PrintToDevices();
  out.statements = statementsRun(c) - before;
  out.rows = report.cds_Relatorio().recordCount();
  out.pages = screen.pageCount();
  // Printing from the preview lays the same run out again.
  report.ppRelatorio().PrintToDevices();
  out.relayoutStatements = statementsRun(c) - before - out.statements;
  report.ppRelatorio().detachDevice(&screen);
  return out;
}

// One run as the command line's --json does it: the rows fetched, every cell filled and the
// whole document written to a file.
int runToJson(data::Connection& c, double line, const QDate& day, const QString& fileName) {
  r211::R211Report report(c, [] { return std::nullopt; });
  report.prepare(line, day);
  WholeFile out(fileName);
  r211::writeR211Json(report, out);
  out.commit();
  return report.cds_Relatorio().recordCount();
}

QString limitSql() {
  QFile file(QStringLiteral(R211_RUN_DIR "/limit.sql"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("limit.sql not found");
  return QString::fromUtf8(file.readAll());
}

void openLimit(data::Query& q, double line, const QDate& day) {
  q.close();
  q.paramByName("ID_LINHA_PRODUCAO").setAsFloat(line);
  q.paramByName("DATA_ABATE").setAsDate(day);
  q.open();
}

// Every row of a data set as text, field by field in the report's column order, sorted (rows of
// one chamber number may come in either order).
QStringList rowTexts(data::DataSet& set) {
  static const QStringList columns = [] {
    QStringList names{"NUMERO_CAMARA",
                      "ID_CAMARA",
                      "SIF",
                      "USUARIO",
                      "P_LINHA_PRODUCAO",
                      "P_DATA_ABATE",
                      "TOTAL_HABILITADO_ABATE",
                      "TOTAL_PH_FORA_FAIXA",
                      "TOTAL_TEMPO_MATURACAO",
                      "TOTAL_MERCADO_INTERNO"};
    for (const char* prefix : {"CABECALHO", "TOTAL"})
      for (int slot = 1; slot <= 6; ++slot) names << prefix + QString::number(slot);
    return names << "ID_LINHA_PRODUCAO"
                 << "DESCRICAO"
                 << "ID_HISTORICO_ABERTURA_CAMARA";
  }();
  QStringList out;
  for (set.first(); !set.eof(); set.next()) {
    QStringList cells;
    for (const QString& name : columns) {
      const data::Field f = set.fieldByName(name);
      cells << (f.isNull()                  ? "<null>"
                : data::isNumeric(f.type()) ? QString::number(f.asFloat())
                                            : f.asString());
    }
    out << cells.join(u'|');
  }
  out.sort();
  return out;
}

bool sameRows(data::Connection& c, double line, const QDate& day, data::Query& limit) {
  r211::R211Report report(c, [] { return std::nullopt; });
  report.prepare(line, day);
  report.fillAllCounts();
  openLimit(limit, line, day);
  return rowTexts(report.cds_Relatorio()) == rowTexts(limit);
}

void measureDay(data::Connection& c, double line, const char* name, const QDate& day, int times,
                const QString& jsonFile) {
  const Run run = runOnce(c, line, day);
  data::Query limit(c);
  limit.setSql(limitSql());
  const bool equal = sameRows(c, line, day, limit);
  // Each run takes turns with the limit. A limit timed right after a screen run pays for the
  // memory that run lets go, so both runs are held to the faster of the two limit times.
  const auto openTheLimit = [&] { openLimit(limit, line, day); };
  const std::vector<Time> screen = medians(times, {openTheLimit, [&] { runOnce(c, line, day); }});
  const std::vector<Time> json =
      medians(times, {openTheLimit, [&] { runToJson(c, line, day, jsonFile); }});
  const Time runTime = screen[1], jsonTime = json[1];
  const Time limitTime{std::min(screen[0].ms, json[0].ms),
                       std::min(screen[0].cpuMs, json[0].cpuMs)};
  std::printf(
      "%-10s: %4d openings, %2d pages | run: %lld statements, new layout %lld, %7.1f ms "
      "(cpu %7.1f) | limit: 1 statement, %7.1f ms (cpu %7.1f), rows %s | ratio %.2f (cpu %.2f)\n",
      name, run.rows, run.pages, run.statements, run.relayoutStatements, runTime.ms, runTime.cpuMs,
      limitTime.ms, limitTime.cpuMs, equal ? "equal" : "DIFFERENT", runTime.ms / limitTime.ms,
      runTime.cpuMs / limitTime.cpuMs);
  std::printf(
      "%-10s: json run %7.1f ms (cpu %7.1f), %6.1f us an opening | limit %7.1f ms | ratio "
      "%.2f (cpu %.2f)\n",
      name, jsonTime.ms, jsonTime.cpuMs, 1e3 * jsonTime.ms / std::max(run.rows, 1), limitTime.ms,
      jsonTime.ms / limitTime.ms, jsonTime.cpuMs / limitTime.cpuMs);
}

QDate sixDestinationDay(data::Connection& c, double line, const standin::DemoSummary& demo);

// The period summary as --csv needs it: the period's statement and both summary tables.
struct PeriodRun {
  long long statements = 0;
  QStringList rows;  // every day's report rows, as rowTexts() gives them
};

PeriodRun runPeriod(data::Connection& c, double line, const QDate& from, const QDate& to,
                    bool withRows = false) {
  PeriodRun out;
  const long long before = statementsRun(c);
  r211::R211Period period(c);
  period.fetch(line, from, to);
  period.daysTable();
  period.chambersTable();
  out.statements = statementsRun(c) - before;
  if (!withRows) return out;
  for (const r211::R211DayData& day : period.days()) {
    r211::R211Report report(c, [] { return std::nullopt; });
    report.prepare(period.rowFields(), day);
    report.fillAllCounts();
    out.rows << rowTexts(report.cds_Relatorio());
  }
  out.rows.sort();
  return out;
}

// One set-based statement of every opening's report row over the period, each day with its own
// destination columns.
void openPeriodLimit(data::Query& limit, double line, const QDate& from, const QDate& to) {
  limit.close();
  limit.paramByName("ID_LINHA_PRODUCAO").setAsFloat(line);
  limit.paramByName("DATA_INICIAL").setAsDate(from);
  limit.paramByName("DATA_FINAL").setAsDate(to);
  limit.open();
}

QString periodLimitSql() {
  QFile file(QStringLiteral(R211_RUN_DIR "/period_limit.sql"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("period_limit.sql not found");
  return QString::fromUtf8(file.readAll());
}

// The period's days are the limit's rows, and it keeps to its one statement.
bool periodHolds(data::Connection& c, double line, const standin::DemoSummary& demo,
                 PeriodRun& run) {
  run = runPeriod(c, line, demo.firstDay, demo.lastDay, true);
  data::Query limit(c);
  limit.setSql(periodLimitSql());
  openPeriodLimit(limit, line, demo.firstDay, demo.lastDay);
  return run.statements == 1 && !run.rows.isEmpty() && run.rows == rowTexts(limit);
}

void measurePeriod(data::Connection& c, double line, const standin::DemoSummary& demo) {
  PeriodRun run;
  const bool equal = periodHolds(c, line, demo, run);
  data::Query limit(c);
  limit.setSql(periodLimitSql());
  const std::vector<Time> t =
      medians(5, {[&] { openPeriodLimit(limit, line, demo.firstDay, demo.lastDay); },
                  [&] { runPeriod(c, line, demo.firstDay, demo.lastDay); }});
  std::printf(
      "period    : %lld days, %lld openings | summary: %lld statements, %7.1f ms (cpu %7.1f) | "
      "limit: 1 statement, %7.1f ms (cpu %7.1f), rows %s | ratio %.2f (cpu %.2f); target at most "
      "1.5\n",
      qlonglong(demo.firstDay.daysTo(demo.lastDay) + 1), qlonglong(run.rows.size()), run.statements,
      t[1].ms, t[1].cpuMs, t[0].ms, t[0].cpuMs, equal ? "equal" : "DIFFERENT", t[1].ms / t[0].ms,
      t[1].cpuMs / t[0].cpuMs);
}

// Check mode: the limit is only a yardstick while it computes the run's rows, and the run's
// statement count is the point of the figures.
int checkDemoDay(data::Connection& c, double line, const standin::DemoSummary& demo) {
  const QDate day = sixDestinationDay(c, line, demo);
  const Run run = runOnce(c, line, day);
  data::Query limit(c);
  limit.setSql(limitSql());
  const bool equal = sameRows(c, line, day, limit);
  std::printf("demo day: %d openings, %lld statements, new layout %lld, limit rows %s\n", run.rows,
              run.statements, run.relayoutStatements, equal ? "equal" : "DIFFERENT");
  PeriodRun period;
  const bool periodEqual = periodHolds(c, line, demo, period);
  std::printf("period: %lld statements, limit rows %s\n", period.statements,
              periodEqual ? "equal" : "DIFFERENT");
  return equal && periodEqual && run.rows > 0 && run.statements <= 4 && run.relayoutStatements == 0
             ? 0
             : 1;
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

// This process's own peak resident memory (VmHWM: unlike getrusage's maximum, it starts again
// at exec, so a child does not report its parent's size).
double peakRssMb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

// Child modes, on a database made by the parent; each prints its rows and this process's peak
// memory. "screen": one run to the screen device; "json": one run to a JSON file beside the
// database; "limit": the limit statement's rows read one by one and let go, as `vrexa-db sql`
// reads a statement (the memory the statement itself needs).
int runAlone(const QString& mode, const QString& path, double line, const QDate& day) {
  data::Connection c("OracleConnection");
  bench::connectAsBenchUser(c, path);
  int rows = 0;
  if (mode == "screen") {
    rows = runOnce(c, line, day).rows;
  } else if (mode == "json") {
    rows = runToJson(c, line, day, path + ".json");
  } else {
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    q.prepare(standin::translate(limitSql()));
    q.bindValue(":ID_LINHA_PRODUCAO", line);
    q.bindValue(":DATA_ABATE", standin::dateText(QDateTime(day, QTime(0, 0))));
    if (!q.exec()) qFatal("limit: %s", qPrintable(q.lastError().text()));
    while (q.next()) ++rows;
  }
  std::printf("%d %.1f\n", rows, peakRssMb());
  return 0;
}

struct Alone {
  int rows = 0;
  double peakMb = 0;
};

Alone alone(const char* mode, const QString& path, double line, const QDate& day) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {"--alone", mode, path, QString::number(line), day.toString(Qt::ISODate)});
  child.waitForFinished(-1);
  const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
  return {figures.value(0).toInt(), figures.value(1).toDouble()};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  standin::registerBackend();
  const QStringList args = app.arguments();
  if (args.size() == 6 && args[1] == "--alone")
    return runAlone(args[2], args[3], args[4].toDouble(), QDate::fromString(args[5], Qt::ISODate));

  QTemporaryDir dir;
  const QString path = dir.filePath("bench.db");
  standin::DemoOptions options;
  options.days = 30;
  const standin::DemoSummary demo = standin::createDemoDatabase(path, options);
  const bool check = args.size() == 2 && args[1] == "--check";
  const QDate stress400 = demo.lastDay.addDays(1);
  const QDate stress4000 = demo.lastDay.addDays(2);
  const QDate stress16000 = demo.lastDay.addDays(3);
  {
    standin::OwnerConnection owner(path);
    bench::addBenchUser(owner.database(), demo.mainCompany);
    if (!check) {
      bench::addStressDay(owner.database(), demo, stress400, 1, 10);
      bench::addStressDay(owner.database(), demo, stress4000, 11, 100);
      bench::addStressDay(owner.database(), demo, stress16000, 111, 400);
    }
  }
  if (check) {
    data::Connection c("OracleConnection");
    bench::connectAsBenchUser(c, path);
    try {
      return checkDemoDay(c, demo.mainLine, demo);
    } catch (const Error& e) {
      std::fprintf(stderr, "%s\n", qPrintable(e.message()));
      return 1;
    }
  }

  const double line = demo.mainLine;
  {
    data::Connection c("OracleConnection");
    bench::connectAsBenchUser(c, path);
    const QString json = dir.filePath("run.json");
    measureDay(c, line, "demo day", sixDestinationDay(c, line, demo), 9, json);
    measureDay(c, line, "400 day", stress400, 5, json);
    measureDay(c, line, "4,000 day", stress4000, 5, json);
  }
  {
    data::Connection c("OracleConnection");
    bench::connectAsBenchUser(c, path);
    measurePeriod(c, line, demo);
  }
  {
    standin::OwnerConnection owner(path);
    standin::setStatementLatencyMs(owner.database(), 1);
  }
  {
    data::Connection c("OracleConnection");
    bench::connectAsBenchUser(c, path);
    const Run run = runOnce(c, line, stress400);
    const Time time = median(5, [&] { runOnce(c, line, stress400); });
    std::printf("1 ms/stmt : 400 day, %lld statements, %7.1f ms (cpu %7.1f); target under 100 ms\n",
                run.statements, time.ms, time.cpuMs);
  }
  // The target holds for every run, so the highest of many runs is the figure that counts.
  const int screenRuns = 20;
  std::vector<Alone> screens;
  for (int i = 0; i < screenRuns; ++i) screens.push_back(alone("screen", path, line, stress4000));
  std::sort(screens.begin(), screens.end(),
            [](const Alone& a, const Alone& b) { return a.peakMb < b.peakMb; });
  std::printf(
      "memory    : %.1f MB at the peak of a process that does one run of the 4,000 day (%d "
      "openings), the highest of %d runs (median %.1f MB); target at most 45 MB\n",
      screens.back().peakMb, screens.back().rows, screenRuns, screens[screenRuns / 2].peakMb);
  const Alone json4000 = alone("json", path, line, stress4000);
  std::printf(
      "memory    : %.1f MB at the peak of a process that writes the JSON of the 4,000 day "
      "(%d openings); target at most 45 MB\n",
      json4000.peakMb, json4000.rows);
  const Alone json16000 = alone("json", path, line, stress16000);
  const Alone limit16000 = alone("limit", path, line, stress16000);
  std::printf(
      "memory    : 16,000 day (%d openings): JSON %.1f MB, limit statement read alone "
      "%.1f MB | ratio %.2f; target at most 2\n",
      json16000.rows, json16000.peakMb, limit16000.peakMb, json16000.peakMb / limit16000.peakMb);
  std::printf(
      "targets   : at most 4 statements a run, none for a new layout; ratio at most 2, json "
      "ratio at most 1.3\n");
  return 0;
}
