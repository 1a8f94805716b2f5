// r211-report on a demo database, under faults: outputs that cannot be written whole, outputs
// that name the database, and a user asking for companies and lines past his grants.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/standin/admin.h"
#include "platform/standin/demo.h"
#include "support/files.h"
#include "support/pdf.h"
#if !defined(_WIN32)
#include "support/printserver.h"
#endif

namespace {

// Given to createUser as ANA's password and to the tool through VREXA_PASSWORD, so every run can
// log in without a prompt.
const QString kPassword = QStringLiteral("s3nha-da-ana");
// Set on the database by setRolePassword and passed to the tool as VREXA_ROLE_PASSWORD. Both have
// to match for a run to reach the data.
const QString kRolePassword = QStringLiteral("PAPEL0123456789");

// Exit code and the two output streams of one run, both decoded as UTF-8.
struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

// Gives an empty array when the file cannot be opened, so a missing file reads as empty content.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A demo plant (companies 1 to 3) and the user ANA, granted company 1 only.
class R211ReportCli : public ::testing::Test {
 protected:
  // One database for the whole suite: a single demo day ending 07/10/2024, which is the only date
  // dayOfLine asks for. ANA is granted company 1 only, so companies 2 and 3 and their lines are
  // past her grants.
  static void SetUpTestSuite() {
    folder = new QTemporaryDir;
    database = folder->filePath(QStringLiteral("plant.db"));
    vrexa::standin::DemoOptions options;
    options.days = 1;
    options.lastDay = QDate(2024, 10, 7);
    vrexa::standin::createDemoDatabase(database, options);
    vrexa::standin::OwnerConnection owner(database);
    vrexa::standin::createUser(owner.database(), QStringLiteral("ANA"), kPassword);
    vrexa::standin::grantCompany(owner.database(), QStringLiteral("ANA"), 1);
    vrexa::standin::setRolePassword(owner.database(), kRolePassword);
  }
  // Deleting the temporary directory removes the database and its files with it.
  static void TearDownTestSuite() { delete folder; }

  // Runs the tool for ANA; `fileKilobytes` > 0 limits the size of any file it writes, as a disk
  // that fills up would.
  static ToolRun report(const QStringList& args, int fileKilobytes = 0) {
    // The passwords go through the environment. The write channel is closed, so anything the tool
    // reads from standard input meets its end at once rather than waiting.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VREXA_PASSWORD"), kPassword);
    env.insert(QStringLiteral("VREXA_ROLE_PASSWORD"), kRolePassword);
    p.setProcessEnvironment(env);
    // Every run goes to the suite's database as ANA. The callers add the company, line, date and
    // outputs.
    const QStringList all = QStringList{"--server", "sqlite:" + database, "--user", "ANA"} + args;
    if (fileKilobytes > 0)
      vrexa::test::startOnAFullDisk(p, fileKilobytes, QStringLiteral(R211_REPORT_EXE), all);
    else
      p.start(QStringLiteral(R211_REPORT_EXE), all);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }

  // Options for the one day the demo database holds, for the given company and line.
  static QStringList dayOfLine(const QString& company, const QString& line) {
    return {"--company", company, "--line", line, "--date", "07/10/2024"};
  }

  static inline QTemporaryDir* folder = nullptr;
  static inline QString database;
  // Not static, so each test gets a new, empty directory for its outputs.
  QTemporaryDir outputs;
};

TEST_F(R211ReportCli, CompaniesAndLinesPastTheUsersGrantsAreRefused) {
  const QString json = outputs.filePath(QStringLiteral("out.json"));
  const struct {
    const char* name;
    QStringList args;
    const char* messagePart;
  } cases[] = {
      {"company not granted", {"--company", "2", "--list-lines"}, "empresa 2"},
      {"company not granted, its own line", dayOfLine("2", "5"), "empresa 2"},
      {"line of another company", dayOfLine("1", "5"), "linha de produção 5"},
      {"line of a third company", dayOfLine("1", "7"), "linha de produção 7"},
      {"line the list does not offer", dayOfLine("1", "3"), "linha de produção 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = report(c.args + QStringList{"--json", json});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.messagePart))) << r.err.toStdString();
    // The directory is new to this test, so a file here could only come from a run that was
    // refused.
    EXPECT_FALSE(QFile::exists(json));
  }
  const ToolRun listed = report({"--company", "1", "--list-lines"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
  EXPECT_TRUE(listed.out.startsWith("1\t1\t")) << listed.out.toStdString();
  EXPECT_FALSE(listed.out.contains("\t2\t"));
  const ToolRun granted = report(dayOfLine("1", "1") + QStringList{"--json", json});
  EXPECT_EQ(granted.exitCode, 0) << granted.err.toStdString();
  EXPECT_TRUE(contents(json).contains("\"rows\""));
}

// The spreadsheet and the text table of a day hold every cell of its JSON, as numbers, with the
// sums below; a day without openings has no table. Read back by an independent reader.
TEST_F(R211ReportCli, SpreadsheetsHoldEveryCellOfTheJson) {
  // The same three paths are reused for each day, and each run overwrites the previous day's
  // files.
  const QString json = outputs.filePath(QStringLiteral("dia.json"));
  const QString xlsx = outputs.filePath(QStringLiteral("dia.xlsx"));
  const QString csv = outputs.filePath(QStringLiteral("dia.csv"));
  const struct {
    QStringList day;
    bool hasRows;
  } days[] = {{dayOfLine("1", "1"), true},
              {dayOfLine("1", "2"), true},
              {{"--company", "1", "--line", "1", "--date", "01/01/2020"}, false}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.day.join(' ').toStdString());
    const ToolRun r = report(d.day + QStringList{"--json", json, "--xlsx", xlsx, "--csv", csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QProcess check;
    // The Python check reads the three files and exits with 0 only if the spreadsheet and the CSV
    // agree with the JSON.
    check.start(QStringLiteral(R211_PYTHON), {QStringLiteral(R211_TABLE_CHECK), json, xlsx, csv});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    EXPECT_EQ(check.readAllStandardOutput().startsWith("0 rows"), !d.hasRows);
  }
}

// Each output is whole or untouched: a write that fails leaves the previous file as it was, an
// output naming the database is refused before anything is written, and the exit code says so.
TEST_F(R211ReportCli, OutputsAreWholeOrUntouched) {
  const QString pdf = outputs.filePath(QStringLiteral("r211.pdf"));
  const QString json = outputs.filePath(QStringLiteral("r211.json"));
  const QString xlsx = outputs.filePath(QStringLiteral("r211.xlsx"));
  const QString csv = outputs.filePath(QStringLiteral("r211.csv"));
  // A good first run gives each output a known content to compare against once every failing case
  // has run.
  const ToolRun first = report(dayOfLine("1", "1") + QStringList{"--pdf", pdf, "--json", json,
                                                                 "--xlsx", xlsx, "--csv", csv});
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  // Standard output lists the PDF, workbook and CSV paths in that order. The JSON path is not
  // among them.
  EXPECT_EQ(first.out, pdf + "\n" + xlsx + "\n" + csv + "\n");
  ASSERT_TRUE(contents(pdf).startsWith("%PDF"));
  // A workbook is a zip archive, which starts with "PK". The CSV starts with the UTF-8 byte order
  // mark.
  ASSERT_TRUE(contents(xlsx).startsWith("PK"));
  ASSERT_TRUE(contents(csv).startsWith("\xEF\xBB\xBF"));
  const QByteArray pdfBefore = contents(pdf), jsonBefore = contents(json);
  const QByteArray xlsxBefore = contents(xlsx), csvBefore = contents(csv);
  // A digest of the database file taken now, to prove afterwards that no case changed it.
  const QByteArray databaseBefore = vrexa::test::fileDigest(database);
  // Names the same file by a different path, going up one directory and back into the same one,
  // for example /tmp/abc/plant.db becomes /tmp/abc/../abc/plant.db.
  const QString databaseAgain =
      QFileInfo(database).dir().filePath("../") + QFileInfo(database).dir().dirName() + "/plant.db";

  // fileKilobytes limits the size of any file the tool writes, as a disk that fills up would.
  // /dev/full fails every write at once.
  const struct {
    const char* name;
    QStringList outputs;
    int fileKilobytes;
    const char* messagePart;
  } cases[] = {
      {"pdf on a device that is full", {"--pdf", "/dev/full"}, 0, "/dev/full"},
      {"json on a device that is full", {"--json", "/dev/full"}, 0, "/dev/full"},
      {"pdf on a disk that fills up", {"--pdf", pdf}, 8, "r211.pdf"},
      {"json on a disk that fills up", {"--json", json}, 2, "r211.json"},
      {"pdf over the database", {"--pdf", database}, 0, "banco de dados"},
      {"json over the database, spelled otherwise", {"--json", databaseAgain}, 0, "banco de dados"},
      {"json over the database's journal", {"--json", database + "-journal"}, 0, "banco de dados"},
      {"both outputs one file", {"--pdf", pdf, "--json", pdf}, 0, "diferentes"},
      {"xlsx on a device that is full", {"--xlsx", "/dev/full"}, 0, "/dev/full"},
      {"xlsx on a disk that fills up", {"--xlsx", xlsx}, 2, "r211.xlsx"},
      {"csv on a disk that fills up", {"--csv", csv}, 1, "r211.csv"},
      {"xlsx over the database", {"--xlsx", database}, 0, "banco de dados"},
      {"csv over the database's journal", {"--csv", database + "-journal"}, 0, "banco de dados"},
      {"the spreadsheets one file", {"--xlsx", xlsx, "--csv", xlsx}, 0, "--xlsx e --csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case exits with 1 and prints no path on standard output.
    const ToolRun r = report(dayOfLine("1", "1") + c.outputs, c.fileKilobytes);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.messagePart))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  // After all the failures, each output still holds what the first run wrote.
  EXPECT_EQ(contents(pdf), pdfBefore);
  EXPECT_EQ(contents(json), jsonBefore);
  EXPECT_EQ(contents(xlsx), xlsxBefore);
  EXPECT_EQ(contents(csv), csvBefore);
  EXPECT_EQ(vrexa::test::fileDigest(database), databaseBefore);
  // None of the outputs named after the journal left one in place.
  EXPECT_FALSE(QFile::exists(database + "-journal"));
  // Hidden files are listed as well, so a temporary file left by a failed write would make the
  // list differ from the four outputs.
  EXPECT_EQ(QDir(outputs.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"r211.csv", "r211.json", "r211.pdf", "r211.xlsx"}));
}

#if !defined(_WIN32)
// Printing at the end of a shift from a scheduler: the exit code and the outputs say whether
// the print service took the job, against a print service of the test's own.
TEST_F(R211ReportCli, PrintingSaysWhetherThePrintServiceTookTheJob) {
  // An empty error() means the test's print service started. Every call below is checked the same
  // way.
  vrexa::test::PrintServer server;
  ASSERT_EQ(server.error().toStdString(), "");
  using Queue = vrexa::test::PrintServer::Queue;
  // One queue of each state. "fila" is made the default, so a bare --print goes to it.
  for (const auto& [name, state] :
       {std::pair{"fila", Queue::Ready}, {"pausada", Queue::Paused}, {"recusa", Queue::Refusing}})
    ASSERT_TRUE(server.addQueue(name, state)) << server.error().toStdString();
  ASSERT_TRUE(server.setDefault("fila"));
  // %1 is the printer's name and %2 the reason the job was not taken.
  const QString notTaken = QStringLiteral("r211-report: Nada foi impresso na impressora %1: %2\n");
  const struct {
    const char* name;
    QStringList print;
    int exitCode;
    QString err;
    int pages;  // of the job kept; 0: none kept, -1: every page of the day
    int copies;
  } cases[] = {
      {"named, a page range and copies",
       {"--print", "fila", "--pages", "1-1", "--copies", "2"},
       0,
       "",
       1,
       2},
      {"the default printer", {"--print"}, 0, "", -1, 1},
      {"a paused printer",
       {"--print", "pausada"},
       0,
       "r211-report: aviso: A impressora pausada está pausada: o relatório ficou na fila.\n",
       0,
       0},
      {"a refusing queue",
       {"--print", "recusa"},
       1,
       notTaken.arg("recusa", "a impressora não está aceitando trabalhos."),
       0,
       0},
      {"an unknown printer",
       {"--print", "nenhuma"},
       1,
       notTaken.arg("nenhuma", "a impressora não existe no serviço de impressão."),
       0,
       0},
      {"no copies", {"--print", "--copies", "0"}, 2, "", 0, 0},
      {"a range backwards", {"--print", "fila", "--pages", "3-2"}, 2, "", 0, 0},
      {"copies without printing", {"--copies", "2", "--pdf", "x.pdf"}, 2, "", 0, 0},
  };
  // Counts the jobs whose document the test fetched. At the end it must equal the number of jobs
  // the server kept.
  int kept = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun r = report(dayOfLine("1", "1") + c.print);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    // Exit code 2 is a usage error, refused before printing. Only the usage text is checked.
    if (c.exitCode == 2) {
      EXPECT_TRUE(r.err.contains("uso: r211-report")) << r.err.toStdString();
      continue;
    }
    // endsWith ignores any earlier lines on standard error, so only the final message is compared.
    if (!c.err.isEmpty()) EXPECT_TRUE(r.err.endsWith(c.err)) << r.err.toStdString();
    if (c.exitCode != 0) {
      EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
      continue;
    }
    bool isNumber = false;
    // On success, standard output holds only the job number the print service gave, which must be
    // above 0.
    const int job = r.out.trimmed().toInt(&isNumber);
    EXPECT_TRUE(isNumber && job > 0) << r.out.toStdString();
    // A pages value of 0 with exit code 0 means the paused printer: its job number is checked, but
    // its document is neither fetched nor counted in kept.
    if (c.pages == 0) continue;
    const QString pdf = outputs.filePath(QString("job-%1.pdf").arg(job));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(server.jobDocument(job));
    out.close();
    ++kept;
    // pdfinfo prints "Pages:", some spaces and the count. -1 only asks for at least one page,
    // since the whole day's page count is not fixed here.
    const QString info = vrexa::test::runTool("pdfinfo", {pdf});
    if (c.pages > 0)
      EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages: +%1\n").arg(c.pages))));
    else
      EXPECT_TRUE(info.contains(QRegularExpression("Pages: +[1-9]"))) << info.toStdString();
    // The copies the job carries: 2 when asked for, 1 by default.
    EXPECT_EQ(server.jobCopies(job), c.copies);
  }
  // With the service stopped, the tool reports that it does not answer and exits with 1.
  server.stop();
  const ToolRun down = report(dayOfLine("1", "1") + QStringList{"--print", "fila"});
  EXPECT_EQ(down.exitCode, 1);
  EXPECT_TRUE(down.err.endsWith(notTaken.arg("fila", "o serviço de impressão não responde.")))
      << down.err.toStdString();
  EXPECT_EQ(server.jobsKept(), kept);
}
#endif

}  // namespace
