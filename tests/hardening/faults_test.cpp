// What a host meets on a bad day, with the stand-in: the database file gone or read-only under
// a live connection, the role password setting missing or open to others, logo blobs that are
// no bitmap or a huge one, parameter texts of odd shapes, a production line id that is no
// number and a cleared date. Each ends in a clear message or the empty result, the library
// keeps working, the database file is not written, and no password shows anywhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>

#include "framework/lookupcombobox.h"
#include "framework/maskeddateedit.h"
#include "library/lifecycle.h"
#include "platform/core/error.h"
#include "platform/data/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/speedbutton.h"
#include "reports/r211/r211report.h"
#include "reports/r211/tf_rmapeamentorebaixamentophmaturacaocamara.h"
#include "session/companylogo.h"
#include "session/globallibrary.h"
#include "support/files.h"
#include "support/standin.h"

namespace vrexa {
namespace {

using test::LibraryDb;

const QDate kDay(2024, 10, 7);
constexpr double kLine = 10;

// A Windows bitmap file of width x height 24-bit pixels, all black.
QByteArray bigBitmap(int width, int height) {
  const int row = (width * 3 + 3) & ~3;
  const quint32 pixels = quint32(row) * quint32(height);
  QByteArray bytes(54 + qsizetype(pixels), '\0');
  auto put = [&bytes](int at, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, 54 + pixels, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, quint32(width), 4);
  put(22, quint32(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, pixels, 4);
  return bytes;
}

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    library::LibraryMain();
    db.sql(
        {"INSERT INTO VREXA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, "
         "ATIVA, TIPO_PROCESSO) VALUES (10, 12, 'Bovinos', 1, 'M')",
         "INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, DESCRICAO) VALUES (1, 1, 'C1')",
         "INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA (ID_HISTORICO_ABERTURA_CAMARA, "
         "ID_CAMARA, ID_LINHA_PRODUCAO, DATA_ABATE) VALUES (1, 1, 10, DATE '2024-10-07')",
         "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, MERCADO_INTERNO) "
         "VALUES (1, 'MI', 1)",
         "INSERT INTO VREXA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_DESTINO_ABATE) VALUES (1, 1)",
         "INSERT INTO VREXA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, ID_LOTE_ABATE) VALUES (1, 1)",
         "INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA, "
         "ID_REGISTRO_ABATE, BANDA) VALUES (1, 1, 1)"});
  }
  void TearDown() override {
    library::LibExit();
    for (const ui::ShownMessage& m : boxes.messages()) expectNoSecret(m.text);
    expectNoSecretInLogs();
  }

  QByteArray hostText(const QByteArray& extra = {}) const {
    return "SERVER NAME=" + db.server().toLocal8Bit() +
           "\r\nUSER NAME=" + LibraryDb::kUser.toLocal8Bit() +
           "\r\nPASSWORD=" + LibraryDb::kPassword.toLocal8Bit() + "\r\nDEFAULT COMPANY=12\r\n" +
           extra;
  }
  void connect() { library::syncConnection(hostText().constData()); }
  bool connected() const { return session::mainConnection().connected(); }

  static void expectNoSecret(const QString& text) {
    EXPECT_FALSE(text.contains(LibraryDb::kPassword)) << text.toStdString();
    EXPECT_FALSE(text.contains(LibraryDb::kRolePassword)) << text.toStdString();
  }
  static void expectNoSecretInLogs() {
    QDirIterator it(QCoreApplication::applicationDirPath() + "/LogPDV", QDir::Files);
    while (it.hasNext()) {
      QFile log(it.next());
      ASSERT_TRUE(log.open(QIODevice::ReadOnly));
      expectNoSecret(QString::fromLatin1(log.readAll()));
    }
  }
  // A refusal is a short message the user can read, without a password in it.
  static void expectClearMessage(const Error& e) {
    EXPECT_FALSE(e.message().trimmed().isEmpty());
    EXPECT_LT(e.message().size(), 600) << e.message().left(200).toStdString();
    expectNoSecret(e.message());
  }

  // The report of line 10 on the test day, run on the main connection.
  int reportRows(double line, const QDate& date) {
    r211::R211Report report(session::mainConnection(), [] { return std::nullopt; });
    report.prepare(line, date);
    return report.cds_Relatorio().recordCount();
  }

  LibraryDb db;
  ui::MessageCapture boxes;
};

TEST_F(Faults, ParameterTextsOfAnyShapeConnectOrRefuseClearly) {
  const QByteArray mega(1 << 20, 'x');
  const struct {
    const char* name;
    QByteArray text;
    bool connects;
  } cases[] = {
      {"1 MB in a line of its own", hostText("COMENTARIO=" + mega), true},
      {"1 MB user name",
       QByteArray(hostText())
           .replace("USER NAME=" + LibraryDb::kUser.toLocal8Bit(), "USER NAME=" + mega),
       false},
      {"1 MB of one line without '='", mega, false},
      {"NUL before the password: the host's text ends there",
       QByteArray(hostText()).replace("\r\nPASSWORD", QByteArray("\r\n\0PASSWORD", 11)), false},
      {"invalid 8-bit sequences in the user name",
       QByteArray(hostText()).replace("USER NAME=", "USER NAME=\xff\xfe\x80\xc3"), false},
      {"invalid 8-bit sequences in the server name",
       QByteArray(hostText()).replace("SERVER NAME=sqlite:", "SERVER NAME=sqlite:\xff\xc3("),
       false},
  };
  const QByteArray before = test::fileDigest(db.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      library::syncConnection(c.text.constData());
      EXPECT_TRUE(c.connects);
    } catch (const Error& e) {
      EXPECT_FALSE(c.connects);
      expectClearMessage(e);
    }
    EXPECT_EQ(connected(), c.connects);
    // The next good text connects as usual.
    connect();
    EXPECT_EQ(reportRows(kLine, kDay), 1);
  }
  EXPECT_EQ(test::fileDigest(db.path()), before);
}

TEST_F(Faults, LogoBlobsThatAreNoBitmapOrHugeNeverFail) {
  QByteArray noise(4096, '\0');
  QRandomGenerator random(211);
  for (char& c : noise) c = char(random.bounded(256));
  const QByteArray huge = bigBitmap(4096, 4096);  // 48 MB of pixels, 50 MB with the header
  ASSERT_GT(huge.size(), 50'000'000);
  const struct {
    const char* name;
    QByteArray bytes;
    int width;  // 0: no logo
  } cases[] = {
      {"zero bytes", QByteArray(""), 0},
      {"random bytes", noise, 0},
      {"random bytes behind a bitmap mark", "BM" + noise, 0},
      {"a 50 MB bitmap", huge, 4096},
  };
  connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.setLogo(12, c.bytes);
    std::optional<QImage> logo;
    EXPECT_NO_THROW(logo = session::LoadCompanyLogo());
    EXPECT_EQ(logo ? logo->width() : 0, c.width);
  }
  EXPECT_EQ(reportRows(kLine, kDay), 1);
}

TEST_F(Faults, LineIdThatIsNoNumberGivesTheEmptyReport) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double line;
  } cases[] = {
      {"NaN", nan},
      {"infinity", inf},
      {"minus infinity", -inf},
  };
  connect();
  const QByteArray before = test::fileDigest(db.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reportRows(c.line, kDay), 0);
    EXPECT_EQ(reportRows(kLine, kDay), 1);
  }
  EXPECT_EQ(test::fileDigest(db.path()), before);
}

// The report form with its preview replaced by a count of the rows it would show.
class PreviewCountingForm : public TF_RMapeamentoRebaixamentoPHMaturacaoCamara {
 public:
  using TF_RMapeamentoRebaixamentoPHMaturacaoCamara::TF_RMapeamentoRebaixamentoPHMaturacaoCamara;
  QList<int> previewedRows;

 protected:
  void Preview(QObject*, report::Report&) override {
    previewedRows << report().cds_Relatorio().recordCount();
  }
};

TEST_F(Faults, FormWithALineIdThatIsNoNumberPreviewsTheEmptyReportAndStaysUsable) {
  connect();
  PreviewCountingForm form(session::mainConnection());
  form.show();
  auto run = [&](double line, const QDate& date) {
    form.DBLookupComboBoxLinha->setKeyValue(line);
    form.cxDateEditDataAbate->setDate(date);
    form.B_Visualiza->performClick();
  };
  run(std::numeric_limits<double>::quiet_NaN(), kDay);
  run(std::numeric_limits<double>::infinity(), kDay);
  run(kLine, kDay);
  EXPECT_EQ(form.previewedRows, (QList<int>{0, 0, 1}));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(boxes.messages().isEmpty());
}

TEST_F(Faults, DatabaseFileReadOnlyUnderALiveConnectionStillReports) {
  connect();
  const QByteArray before = test::fileDigest(db.path());
  ASSERT_TRUE(QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  library::setCompany(7);
  library::setCompany(12);
  EXPECT_EQ(reportRows(kLine, kDay), 1);
  session::mainConnection().close();
  connect();
  EXPECT_EQ(reportRows(kLine, kDay), 1);
  EXPECT_EQ(test::fileDigest(db.path()), before);
  QFile::setPermissions(db.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The database file emptied while the library holds it open (a restore gone wrong, a copy over
// it): the user reads what happened in Portuguese, and the next hand-over of the connection
// works again once the file is back.
TEST_F(Faults, DatabaseFileEmptiedUnderALiveConnectionIsToldAndTheNextHandOverRecovers) {
  connect();
  ASSERT_EQ(reportRows(kLine, kDay), 1);
  QFile file(db.path());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray whole = file.readAll();
  ASSERT_TRUE(file.resize(0));
  file.close();
  try {
    reportRows(kLine, kDay);
    FAIL() << "an emptied database cannot give the day's rows";
  } catch (const Error& e) {
    expectClearMessage(e);
    EXPECT_TRUE(e.message().contains("conecte-se novamente")) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("no such")) << e.message().toStdString();
  }
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(whole), whole.size());
  file.close();
  connect();
  EXPECT_EQ(reportRows(kLine, kDay), 1);
}

// The database file spoiled during a session: copied over with something that is no database,
// or held by another program writing to it. The user reads the database's trouble in
// Portuguese, never SQLite's English.
TEST_F(Faults, DatabaseFileSpoiledOrLockedDuringASessionIsToldInPortuguese) {
  connect();
  ASSERT_EQ(reportRows(kLine, kDay), 1);
  const QString other = QStringLiteral("outro escritor");
  {
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
    writer.setDatabaseName(db.path());
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")).lastError().type() ==
                QSqlError::NoError);
    try {
      reportRows(kLine, kDay);
      ADD_FAILURE() << "the day was read past another writer's lock";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains("ocupado por outra conexão")) << e.message().toStdString();
    }
    writer.exec(QStringLiteral("ROLLBACK"));
    writer.close();
  }
  QSqlDatabase::removeDatabase(other);
  ASSERT_EQ(reportRows(kLine, kDay), 1);

  QFile file(db.path());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray whole = file.readAll();
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(QByteArray(whole.size(), 'x')), whole.size());
  file.close();
  try {
    reportRows(kLine, kDay);
    ADD_FAILURE() << "a file that is no database gave the day's rows";
  } catch (const Error& e) {
    expectClearMessage(e);
    EXPECT_TRUE(e.message().contains("não é um banco de dados")) << e.message().toStdString();
  }
}

TEST_F(Faults, DatabaseFileRemovedUnderALiveConnectionRefusesTheReconnectClearly) {
  connect();
  ASSERT_TRUE(QFile::remove(db.path()));
  // The open connection goes on reading the file it holds open: the system keeps a removed file
  // for whoever still has it open.
  library::setCompany(7);
  library::setCompany(12);
  EXPECT_EQ(reportRows(kLine, kDay), 1);
  session::mainConnection().close();
  try {
    connect();
    FAIL() << "a missing database file cannot be connected";
  } catch (const Error& e) {
    expectClearMessage(e);
    EXPECT_TRUE(e.message().contains(db.path())) << e.message().toStdString();
  }
  EXPECT_FALSE(connected());
  EXPECT_FALSE(QFile::exists(db.path())) << "no empty database may appear in its place";
}

}  // namespace
}  // namespace vrexa
