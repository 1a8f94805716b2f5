// How the report query of one day grows with the history kept: one day of a 30-day and of a
// 365-day demo database, both ending on the same day. Target: ratio at most 1.3.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "platform/sqltext/sqltokens.h"
#include "platform/standin/admin.h"
#include "platform/standin/demo.h"
#include "platform/standin/standin.h"

namespace {

using namespace vrexa::standin;

QString reportSql() {
  QFile file(QStringLiteral(R211_SQL_DIR "/Q_Relatorio.sql"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("Q_Relatorio.sql not found");
  return QString::fromUtf8(file.readAll());
}

void runReport(benchmark::State& state, const QString& path, const DemoSummary& demo) {
  OwnerConnection db(path);
  const auto sql = vrexa::sqltext::toPositional(translate(reportSql()));
  const QVariantMap params{{"ID_LINHA_PRODUCAO", demo.mainLine},
                           {"DATA_ABATE", dateText(QDateTime(demo.lastDay, QTime(0, 0)))}};
  QSqlQuery q(db.database());
  q.setForwardOnly(true);
  if (!q.prepare(sql.sql)) qFatal("%s", qPrintable(q.lastError().text()));
  int rows = 0;
  for (auto _ : state) {
    for (const QString& name : sql.occurrences) q.addBindValue(params.value(name));
    if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
    rows = 0;
    while (q.next()) ++rows;
  }
  state.counters["rows"] = rows;
}

// Keeps each benchmark's time per iteration so the ratio can be printed at the end.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
  }
  std::map<std::string, std::pair<double, double>> times;  // real, CPU
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QDate lastDay = QDate::currentDate();
  std::map<int, std::pair<QString, DemoSummary>> databases;
  for (int days : {30, 365}) {
    const QString path = dir.filePath(QStringLiteral("demo%1.db").arg(days));
    databases[days] = {path, createDemoDatabase(path, {days, 1, lastDay})};
    const std::string name = "Q_Relatorio/one_day_of_" + std::to_string(days) + "_days";
    benchmark::RegisterBenchmark(name.c_str(), [&, days](benchmark::State& s) {
      runReport(s, databases[days].first, databases[days].second);
    })->Unit(benchmark::kMillisecond);
  }
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto [real30, cpu30] = reporter.times["Q_Relatorio/one_day_of_30_days"];
  const auto [real365, cpu365] = reporter.times["Q_Relatorio/one_day_of_365_days"];
  if (real30 > 0 && cpu30 > 0)
    std::printf(
        "30 days: %.3f ms (CPU %.3f ms); 365 days: %.3f ms (CPU %.3f ms); ratio 365/30: %.2f "
        "(CPU %.2f); target at most 1.3\n",
        real30, cpu30, real365, cpu365, real365 / real30, cpu365 / cpu30);
  benchmark::Shutdown();
  return 0;
}
