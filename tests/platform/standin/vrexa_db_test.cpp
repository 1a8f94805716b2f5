// The vrexa-db command line, run as a person runs it.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/standin.h"
#include "support/files.h"
#include "support/standin.h"

namespace {

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

ToolRun finish(QProcess& p, const QString& input) {
  p.write(input.toUtf8());
  p.closeWriteChannel();
  p.waitForFinished(60000);
  // A Windows console program ends its lines with CR LF.
  const auto text = [](const QByteArray& bytes) {
    return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  };
  return {p.exitCode(), text(p.readAllStandardOutput()), text(p.readAllStandardError())};
}

ToolRun vrexaDb(const QStringList& args, const QString& input = {}) {
  QProcess p;
  p.start(QStringLiteral(VREXA_DB_EXE), args);
  return finish(p, input);
}

#if !defined(_WIN32)
// The tool with a file size limit, as on a disk that fills up after `kilobytes`.
ToolRun vrexaDbOnAFullDisk(int kilobytes, const QStringList& args) {
  QProcess p;
  vrexa::test::startOnAFullDisk(p, kilobytes, QStringLiteral(VREXA_DB_EXE), args);
  return finish(p, {});
}
#endif

class VrexaDbTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("plant.db"));
};

TEST_F(VrexaDbTest, InitRefusesAnExistingPathAndChangesNothing) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  vrexaDb({"sql", path}, "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (1);\n");
  const qint64 size = QFileInfo(path).size();
  const ToolRun again = vrexaDb({"init", path});
  EXPECT_NE(again.exitCode, 0);
  EXPECT_TRUE(again.err.contains(path));
  EXPECT_EQ(QFileInfo(path).size(), size);
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT COUNT(*) N FROM VREXA_PEC.DESTINO_ABATE;\n").out,
            "N\n1\n");
}

TEST_F(VrexaDbTest, UsageErrorsExitWithTwo) {
  for (const QStringList& args :
       {QStringList{}, QStringList{"init"}, QStringList{"nope", path},
        QStringList{"clock", path, "três"}, QStringList{"latency", path, "um"},
        QStringList{"demo", path, "--days"}}) {
    const ToolRun r = vrexaDb(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("vrexa-db init PATH"));
  }
}

TEST_F(VrexaDbTest, SqlPrintsRowsAndStopsAtTheFirstFailure) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  const ToolRun r = vrexaDb({"sql", path},
                            "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA,\n"
                            "  MERCADO_INTERNO) VALUES (2.0, 'UE', NULL);\n"
                            "SELECT ID_DESTINO_ABATE, SIGLA, MERCADO_INTERNO, 2.5 X\n"
                            "  FROM VREXA_PEC.DESTINO_ABATE;\n"
                            "INSERT INTO VREXA_PEC.NAO_EXISTE (X) VALUES (1);\n"
                            "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (3);\n");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_EQ(r.out, "ID_DESTINO_ABATE\tSIGLA\tMERCADO_INTERNO\tX\n2\tUE\t\t2.5\n");
  EXPECT_TRUE(r.err.contains("ORA-00942: a tabela ou visão VREXA_PEC.NAO_EXISTE não existe"))
      << r.err.toStdString();
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT COUNT(*) N FROM VREXA_PEC.DESTINO_ABATE;\n").out,
            "N\n1\n");
}

// The owner's tool reads Oracle's LIKE and Oracle's words for a refusal, as a user's session.
TEST_F(VrexaDbTest, SqlLikeTellsCaseAndRefusalsAreInOraclesWords) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT COUNT(*) N FROM DUAL WHERE 'abc' LIKE 'A%';\n").out,
            "N\n0\n");
  const ToolRun r = vrexaDb({"sql", path},
                            "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (1);\n"
                            "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) VALUES (1);\n");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.startsWith("ORA-00001")) << r.err.toStdString();
  const ToolRun parameter = vrexaDb({"sql", path}, "SELECT COUNT(*) FROM DUAL WHERE 1 = :N;\n");
  EXPECT_NE(parameter.exitCode, 0);
  EXPECT_TRUE(parameter.err.startsWith("O comando tem parâmetros (:N)"))
      << parameter.err.toStdString();
}

TEST_F(VrexaDbTest, UsersGrantsRoleAndClockReachASession) {
  using vrexa::test::StandinSession;
  ASSERT_EQ(vrexaDb({"demo", path, "--days", "2", "--seed", "3"}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"user", path, "maria"}, "s3nha da maria\n").exitCode, 0);
  EXPECT_EQ(vrexaDb({"grant", path, "maria", "2"}).exitCode, 0);
  // A role password may hold any character but the double quote and control characters.
  const ToolRun quoted = vrexaDb({"role-password", path}, "pa\"pel\n");
  EXPECT_NE(quoted.exitCode, 0);
  EXPECT_TRUE(quoted.err.contains("aspas duplas")) << quoted.err.toStdString();
  EXPECT_EQ(vrexaDb({"role-password", path}, "Papel 'ç'; 12#\n").exitCode, 0);
  EXPECT_EQ(vrexaDb({"clock", path, "3"}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"latency", path, "1.5"}).exitCode, 0);

  EXPECT_THROW(StandinSession(path, "maria", "s3nha"), vrexa::DatabaseError);
  StandinSession s(path, "maria", "s3nha da maria");
  EXPECT_THROW(s.enableRole("PAPEL 'Ç'; 12#"), vrexa::DatabaseError);  // case counts
  s.enableRole("Papel 'ç'; 12#");
  EXPECT_EQ(s.value("SELECT VREXA.PERMISSAO_EMPRESA(2) FROM DUAL").toInt(), 1);
  EXPECT_GT(s.value("SELECT COUNT(*) FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA").toInt(), 40);
  const auto server = vrexa::standin::parseDateText(s.value("SELECT SYSDATE FROM DUAL").toString());
  ASSERT_TRUE(server);
  EXPECT_NEAR(vrexa::daytime::wallClock(QDateTime::currentDateTime()).secsTo(*server), 3 * 3600, 5);
  StandinSession owner(path, {}, {});
  EXPECT_EQ(
      owner.value("SELECT VALOR FROM VX_CONFIG WHERE CHAVE = 'STATEMENT_LATENCY_MS'").toDouble(),
      1.5);
}

// Numbers that would be stored wrong (or not at all) are refused before the file is opened.
TEST_F(VrexaDbTest, NumbersOutsideTheirRangeAreRefusedWithTheirValue) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  ASSERT_EQ(vrexaDb({"user", path, "maria"}, "s3nha\n").exitCode, 0);
  const QString fresh = dir.filePath(QStringLiteral("fresh.db"));
  const struct {
    QStringList args;
    const char* value;
  } cases[] = {
      {{"grant", path, "maria", "nan"}, "nan"},
      {{"grant", path, "maria", "inf"}, "inf"},
      {{"grant", path, "maria", "-inf"}, "-inf"},
      {{"grant", path, "maria", "1e300"}, "1e300"},
      {{"grant", path, "maria", "1.5"}, "1.5"},
      {{"grant", path, "maria", "-1"}, "-1"},
      {{"grant", path, "maria", "1000000"}, "1000000"},
      {{"clock", path, "inf"}, "inf"},
      {{"clock", path, "1e300"}, "1e300"},
      {{"clock", path, "nan"}, "nan"},
      {{"latency", path, "nan"}, "nan"},
      {{"latency", path, "-1"}, "-1"},
      {{"latency", path, "1e300"}, "1e300"},
      {{"demo", fresh, "--seed", "4294967296"}, "4294967296"},
      {{"demo", fresh, "--seed", "-1"}, "-1"},
      {{"demo", fresh, "--days", "1e300"}, "1e300"},
      {{"demo", fresh, "--days", "0"}, "0"},
  };
  for (const auto& c : cases) {
    const ToolRun r = vrexaDb(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"%1\"").arg(c.value))) << r.err.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(fresh));
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT COUNT(*) N FROM VX_PERMISSAO;\n").out, "N\n0\n");
  EXPECT_EQ(vrexaDb({"grant", path, "maria", "999999"}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"clock", path, "-1.5"}).exitCode, 0);
}

// Terminals, umask and file-size limits are POSIX: the Windows build runs the rest.
#if !defined(_WIN32)
// What a terminal shows until `marker` appears or the program closes it (5 s at most).
QByteArray readTerminal(int terminal, const QByteArray& marker = {}) {
  QByteArray seen;
  pollfd wait{terminal, POLLIN, 0};
  char buffer[256];
  while ((marker.isEmpty() || !seen.contains(marker)) && poll(&wait, 1, 5000) > 0) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, n);
  }
  return seen;
}

TEST_F(VrexaDbTest, ASecretTypedOnATerminalIsAskedForAndNotEchoed) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  const QByteArray file = path.toLocal8Bit();
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(VREXA_DB_EXE, "vrexa-db", "user", file.constData(), "bob", nullptr);
    _exit(127);
  }
  QByteArray seen = readTerminal(terminal, ": ");
  EXPECT_TRUE(seen.contains("Senha do usuário bob: ")) << seen.toStdString();
  ASSERT_EQ(write(terminal, "segredo123\n", 11), 11);
  seen += readTerminal(terminal);
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(seen.contains("segredo")) << seen.toStdString();
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT NOME FROM VX_USUARIO;\n").out, "NOME\nBOB\n");
}
#endif

// A file given as the secret by mistake is not read whole, and nothing of it is shown.
TEST_F(VrexaDbTest, SecretsLongerThanAPasswordAreRefusedUnshown) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  const QString secret = QString(2000, u'k') + "\n";
  for (const QStringList& args :
       {QStringList{"user", path, "maria"}, QStringList{"role-password", path}}) {
    const ToolRun r = vrexaDb(args, secret);
    EXPECT_EQ(r.exitCode, 1) << args.first().toStdString();
    EXPECT_TRUE(r.err.contains("longa demais")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("kkkk"));
  }
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT COUNT(*) N FROM VX_USUARIO;\n").out, "N\n0\n");
}

#if !defined(_WIN32)
// The file holds every user's salt and hash: never readable by others, whatever the umask.
TEST_F(VrexaDbTest, DatabasesAreCreatedOwnerOnly) {
  const mode_t umaskBefore = ::umask(0);
  const QString demo = dir.filePath(QStringLiteral("demo.db"));
  const int initExit = vrexaDb({"init", path}).exitCode;
  const int demoExit = vrexaDb({"demo", demo, "--days", "1"}).exitCode;
  ::umask(umaskBefore);
  ASSERT_EQ(initExit, 0);
  ASSERT_EQ(demoExit, 0);
  for (const QString& file : {path, demo})
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << file.toStdString();
}

TEST_F(VrexaDbTest, AFailedDemoLeavesNothingBehind) {
  const ToolRun r = vrexaDbOnAFullDisk(300, {"demo", path, "--days", "30"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_FALSE(r.err.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}
#endif

TEST_F(VrexaDbTest, StatementsShareALineAndLiteralsKeepTheirSemicolons) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  const ToolRun r =
      vrexaDb({"sql", path},
              "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA) VALUES (1, 'a;b'); "
              "SELECT SIGLA FROM VREXA_PEC.DESTINO_ABATE; -- fim; sem comando\n"
              "BEGIN VREXA.PKG_VREXA.SET_EMPRESA(2); END; SELECT VREXA.PKG_VREXA.GET_EMPRESA E "
              "FROM DUAL\n");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("SIGLA\na;b\n")) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("E\n2\n")) << r.out.toStdString();  // the block ran whole
}

// A damaged page met halfway through a scan: the rows before it are printed, then the
// database's own text, and the exit code says the output is not the whole result.
TEST_F(VrexaDbTest, AScanStoppedByADamagedFileFails) {
  ASSERT_EQ(vrexaDb({"init", path}).exitCode, 0);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "damage");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE T (X TEXT)"));
    ASSERT_TRUE(
        q.exec("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
               "WHERE I < 2000) INSERT INTO T SELECT printf('%04d', I) || "
               "substr(hex(zeroblob(60)), 1, 96) FROM N"));
    q.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase("damage");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  constexpr qint64 kPage = 4096;
  ASSERT_TRUE(file.seek(file.size() - 5 * kPage));  // a leaf of T near the end of its rows
  file.write(QByteArray(kPage, '\0'));
  file.close();

  const ToolRun r = vrexaDb({"sql", path}, "SELECT X FROM T;\n");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains("O arquivo do banco de dados está danificado")) << r.err.toStdString();
  const qsizetype rows = r.out.count('\n') - 1;
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 2000);
}

}  // namespace
