// r211-report's period summary as a user starts it, on a demo plant of three days: the period's
// files against the single-day files of its days, the periods it refuses, and a file it cannot
// write whole.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/standin/admin.h"
#include "platform/standin/demo.h"
#include "support/files.h"

namespace {

const QString kPassword = QStringLiteral("s3nha-da-ana");
const QString kRolePassword = QStringLiteral("PAPEL0123456789");
const QDate kLastDay(2024, 10, 7);

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString shortDate(const QDate& d) {
  return d.toString(QStringLiteral("dd/MM/yyyy"));
}

class R211PeriodCli : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new QTemporaryDir;
    database = folder->filePath(QStringLiteral("plant.db"));
    vrexa::standin::DemoOptions options;
    options.days = 3;
    options.lastDay = kLastDay;
    vrexa::standin::createDemoDatabase(database, options);
    vrexa::standin::OwnerConnection owner(database);
    vrexa::standin::createUser(owner.database(), QStringLiteral("ANA"), kPassword);
    vrexa::standin::grantCompany(owner.database(), QStringLiteral("ANA"), 1);
    vrexa::standin::setRolePassword(owner.database(), kRolePassword);
  }
  static void TearDownTestSuite() { delete folder; }

  static ToolRun report(const QStringList& args, int fileKilobytes = 0) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VREXA_PASSWORD"), kPassword);
    env.insert(QStringLiteral("VREXA_ROLE_PASSWORD"), kRolePassword);
    p.setProcessEnvironment(env);
    const QStringList all =
        QStringList{"--server", "sqlite:" + database, "--user", "ANA", "--company", "1", "--line",
                    "1"} +
        args;
    if (fileKilobytes > 0)
      vrexa::test::startOnAFullDisk(p, fileKilobytes, QStringLiteral(R211_REPORT_EXE), all);
    else
      p.start(QStringLiteral(R211_REPORT_EXE), all);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }

  static inline QTemporaryDir* folder = nullptr;
  static inline QString database;
  QTemporaryDir outputs;
};

// Forty days around the three demo days: a sheet per day that is the day's own workbook, a
// summary that adds the days up in the workbook and the CSV alike, and the days counted off on
// standard error.
TEST_F(R211PeriodCli, ThePeriodsFilesAreItsDaysOwn) {
  const QString xlsx = outputs.filePath("periodo.xlsx"), csv = outputs.filePath("periodo.csv");
  const QString pdf = outputs.filePath("periodo.pdf");
  const ToolRun period =
      report({"--from", shortDate(kLastDay.addDays(-36)), "--to", shortDate(kLastDay.addDays(3)),
              "--xlsx", xlsx, "--csv", csv, "--pdf", pdf});
  ASSERT_EQ(period.exitCode, 0) << period.err.toStdString();
  EXPECT_EQ(period.out, csv + "\n" + pdf + "\n" + xlsx + "\n");
  EXPECT_TRUE(period.err.contains("dia 3 de 3 (07/10/2024)")) << period.err.toStdString();
  EXPECT_TRUE(contents(pdf).startsWith("%PDF"));
  QStringList days;
  for (int back = 2; back >= 0; --back) {
    days << outputs.filePath(QString("dia%1.xlsx").arg(back));
    const ToolRun day =
        report({"--date", shortDate(kLastDay.addDays(-back)), "--xlsx", days.last()});
    ASSERT_EQ(day.exitCode, 0) << day.err.toStdString();
  }
  QProcess check;
  check.start(QStringLiteral(R211_PYTHON), QStringList{R211_PERIOD_CHECK, xlsx, csv} + days);
  ASSERT_TRUE(check.waitForFinished(120000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
  EXPECT_EQ(check.readAllStandardOutput(), "3 days\n");
}

// A period backwards, longer than a year or not named whole is a usage error: exit code 2, and
// not a file written.
TEST_F(R211PeriodCli, PeriodsPastTheLimitsAreRefusedBeforeAnythingIsWritten) {
  const QString csv = outputs.filePath("periodo.csv");
  const struct {
    const char* name;
    QStringList args;
    const char* messagePart;
  } cases[] = {
      {"to before from", {"--from", "02/10/2024", "--to", "01/10/2024"}, "anterior"},
      {"367 days", {"--from", "01/01/2024", "--to", "01/01/2025"}, "366 dias"},
      {"a leap year's 366 days and one", {"--from", "01/03/2023", "--to", "01/03/2024"}, "367"},
      {"from alone", {"--from", "01/10/2024"}, "--from e --to"},
      {"with a day",
       {"--from", "01/10/2024", "--to", "07/10/2024", "--date", "07/10/2024"},
       "--date"},
      {"with json", {"--from", "01/10/2024", "--to", "07/10/2024", "--json", "x.json"}, "--json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = report(c.args + QStringList{"--csv", csv});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.messagePart))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(csv));
  }
  const ToolRun year = report({"--from", "08/10/2023", "--to", "07/10/2024", "--csv", csv});
  EXPECT_EQ(year.exitCode, 0) << year.err.toStdString();
}

// A workbook that the disk cannot hold leaves the previous one as it was.
TEST_F(R211PeriodCli, AWorkbookIsWholeOrUntouched) {
  const QString xlsx = outputs.filePath("periodo.xlsx");
  const QStringList period{
      "--from", shortDate(kLastDay.addDays(-2)), "--to", shortDate(kLastDay), "--xlsx", xlsx};
  ASSERT_EQ(report(period).exitCode, 0);
  const QByteArray before = contents(xlsx);
  const ToolRun full = report(period, 16);
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(full.err.contains("periodo.xlsx")) << full.err.toStdString();
  EXPECT_EQ(contents(xlsx), before);
}

}  // namespace
