// The vrexa-db command line, run as a person runs it.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/core/error.h"
#include "platform/standin/standin.h"
#include "standin_fixture.h"

namespace {

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

ToolRun vrexaDb(const QStringList& args, const QString& input = {}) {
  QProcess p;
  p.start(QStringLiteral(VREXA_DB_EXE), args);
  p.write(input.toUtf8());
  p.closeWriteChannel();
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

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
  EXPECT_TRUE(r.err.contains("no such table")) << r.err.toStdString();
  EXPECT_EQ(vrexaDb({"sql", path}, "SELECT COUNT(*) N FROM VREXA_PEC.DESTINO_ABATE;\n").out,
            "N\n1\n");
}

TEST_F(VrexaDbTest, UsersGrantsRoleAndClockReachASession) {
  using namespace standin_test;
  ASSERT_EQ(vrexaDb({"demo", path, "--days", "2", "--seed", "3"}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"user", path, "maria"}, "s3nha da maria\n").exitCode, 0);
  EXPECT_EQ(vrexaDb({"grant", path, "maria", "2"}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"role-password", path}, "PAPEL123\n").exitCode, 0);
  EXPECT_EQ(vrexaDb({"clock", path, "3"}).exitCode, 0);
  EXPECT_EQ(vrexaDb({"latency", path, "1.5"}).exitCode, 0);

  EXPECT_THROW(Session(path, "maria", "s3nha"), vrexa::DatabaseError);
  Session s(path, "maria", "s3nha da maria");
  s.enableRole("PAPEL123");
  EXPECT_EQ(s.value("SELECT VREXA.PERMISSAO_EMPRESA(2) FROM DUAL").toInt(), 1);
  EXPECT_GT(s.value("SELECT COUNT(*) FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA").toInt(), 40);
  const auto server = vrexa::standin::parseDateText(s.value("SELECT SYSDATE FROM DUAL").toString());
  ASSERT_TRUE(server);
  EXPECT_NEAR(QDateTime::currentDateTime().secsTo(*server), 3 * 3600, 5);
  Session owner(path, {}, {});
  EXPECT_EQ(
      owner.value("SELECT VALOR FROM VX_CONFIG WHERE CHAVE = 'STATEMENT_LATENCY_MS'").toDouble(),
      1.5);
}

}  // namespace
