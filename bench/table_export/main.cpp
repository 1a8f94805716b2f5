// The R211 table export of a 4,000-opening stress day to a workbook, beside the floor: the same
// cells written with the spreadsheet library directly, in its constant-memory mode, from rows
// already in memory. Prints both medians and their ratio. Then the peak resident memory of
// r211-report writing that day's workbook, its CSV and its JSON, each in a process of its own,
// and whether the workbook and the CSV hold the JSON's every cell.
// Run by hand.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <time.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/data/connection.h"
#include "platform/report/table.h"
#include "platform/standin/admin.h"
#include "platform/standin/backend.h"
#include "platform/standin/demo.h"
#include "reports/r211/r211report.h"
#include "stressday/stressday.h"

using namespace vrexa;

namespace {

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double timedMs(const std::function<void()>& body) {
  const double start = cpuMs();
  body();
  return cpuMs() - start;
}

// The median processor time of a few runs: what the work costs, whatever else the machine does.
double medianMs(int times, const std::function<void()>& body) {
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) ms.push_back(timedMs(body));
  return median(ms);
}

struct Paired {
  double first, second, ratio;
};

// Two pieces of work run in turn, so that whatever else loads the machine weighs on both alike:
// the median of each and the median of the ratios of the pairs.
Paired medianPaired(int times, const std::function<void()>& first,
                    const std::function<void()>& second) {
  std::vector<double> a, b, ratios;
  for (int i = 0; i < times; ++i) {
    a.push_back(timedMs(first));
    b.push_back(timedMs(second));
    ratios.push_back(a.back() / b.back());
  }
  return {median(a), median(b), median(ratios)};
}

// The rows a table export writes, kept so that the floor writes exactly those cells.
struct RowsKept {
  QStringList titles;
  QVector<QVector<report::TableCell>> rows;
};

class RowKeeper : public report::TableWriter {
 public:
  explicit RowKeeper(RowsKept& kept) : kept_(kept) {}
  void titleLine(const QString&) override {}
  void columnTitles(const QStringList& titles) override { kept_.titles = titles; }
  void row(report::TableRowKind, const QVector<report::TableCell>& cells) override {
    kept_.rows.append(cells);
  }
  void finish() override {}

 private:
  RowsKept& kept_;
};

void writeDirectly(const QString& file, const RowsKept& kept, const QByteArray& tmpdir) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(tmpdir.constData());
  lxw_workbook* book = workbook_new_opt(file.toLocal8Bit().constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "R211");
  lxw_format* number = workbook_add_format(book);
  format_set_num_format(number, "#,##0;-#,##0");
  int row = 0;
  for (int c = 0; c < kept.titles.size(); ++c)
    worksheet_write_string(sheet, row, c, kept.titles[c].toUtf8().constData(), nullptr);
  for (const auto& cells : kept.rows) {
    ++row;
    for (int c = 0; c < cells.size(); ++c) {
      const QVariant& v = cells[c].value;
      if (v.isNull()) continue;
      if (report::holdsNumber(v))
        worksheet_write_number(sheet, row, c, v.toDouble(), number);
      else
        worksheet_write_string(sheet, row, c, v.toString().toUtf8().constData(), nullptr);
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR) qFatal("the floor's workbook was not written");
}

// The peak resident memory of r211-report writing one output, in MB.
double toolPeakMb(const QStringList& args) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    for (const QString& assignment : bench::benchUserEnvironment()) {
      const QByteArray a = assignment.toLocal8Bit();
      putenv(strdup(a.constData()));
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<QByteArray> bytes{QByteArray(R211_REPORT_EXE)};
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    qFatal("r211-report %s failed", qPrintable(args.join(' ')));
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  standin::registerBackend();
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.db");
  standin::DemoOptions options;
  options.days = 30;
  const standin::DemoSummary demo = standin::createDemoDatabase(path, options);
  const QDate day = demo.lastDay.addDays(1);
  {
    standin::OwnerConnection owner(path);
    bench::addBenchUser(owner.database(), demo.mainCompany);
    bench::addStressDay(owner.database(), demo, day, 1, 100);
  }
  data::Connection c("OracleConnection");
  bench::connectAsBenchUser(c, path);
  r211::R211Report r211(c, {});
  r211.prepare(demo.mainLine, day);
  report::Report& layout = r211.ppRelatorio();

  RowsKept kept;
  report::TableDevice keeper(
      [&](const report::JobInfo&) { return std::make_unique<RowKeeper>(kept); });
  const double layoutMs = medianMs(5, [&] {
    kept = {};
    layout.generate({&keeper});
  });
  const QString file = dir.filePath("export.xlsx");
  const QByteArray tmpdir = dir.path().toLocal8Bit();
  const Paired timed = medianPaired(
      11, [&] { layout.printToTable(file, report::TableFormat::Xlsx); },
      [&] { writeDirectly(dir.filePath("floor.xlsx"), kept, tmpdir); });
  std::printf("4,000-opening day: %lld rows\n", static_cast<long long>(kept.rows.size()));
  std::printf(
      "export    : %.1f ms of processor time (the report laid out, written as a workbook)\n",
      timed.first);
  std::printf("floor     : %.1f ms of processor time (its cells written by the library directly)\n",
              timed.second);
  std::printf("ratio %.2f (the median of 11 runs of each in turn)\n", timed.ratio);
  std::printf("of which : %.1f ms lay the report out into table rows\n", layoutMs);

  const QLocale c_locale = QLocale::c();
  const QStringList run{"--server",  "sqlite:" + path,
                        "--user",    bench::benchUserName(),
                        "--company", c_locale.toString(demo.mainCompany),
                        "--line",    c_locale.toString(demo.mainLine),
                        "--date",    day.toString("dd/MM/yyyy")};
  const double json = toolPeakMb(run + QStringList{"--json", dir.filePath("m.json")});
  const double xlsx = toolPeakMb(run + QStringList{"--xlsx", dir.filePath("m.xlsx")});
  const double csv = toolPeakMb(run + QStringList{"--csv", dir.filePath("m.csv")});
  QProcess check;
  check.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(R211_TABLE_CHECK), dir.filePath("m.json"), dir.filePath("m.xlsx"),
               dir.filePath("m.csv")});
  check.waitForFinished(120000);
  const QByteArray checked = check.exitCode() == 0 ? check.readAllStandardOutput()
                                                   : "DIFFER: " + check.readAllStandardError();
  std::printf("cells     : %s", checked.constData());
  std::printf(
      "memory    : r211-report's peak: --json %.1f MB, --xlsx %.1f MB (%+.1f), --csv %.1f MB "
      "(%+.1f)\n",
      json, xlsx, xlsx - json, csv, csv - json);
  return 0;
}
