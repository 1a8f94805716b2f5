// Log-in, role, company context, server clock and Oracle semantics of the stand-in.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/admin.h"
#include "platform/standin/standin.h"
#include "support/standin.h"

namespace {

using vrexa::DatabaseError;
using vrexa::test::StandinDb;
using vrexa::test::StandinSession;

// The database's text of what `body` throws.
template <typename F>
QString errorOf(F&& body) {
  // Only DatabaseError is caught; any other exception leaves the lambda and fails the test. "<no
  // error>" marks a body that finished.
  try {
    body();
  } catch (const DatabaseError& e) {
    return e.message();
  }
  return QStringLiteral("<no error>");
}

// Each test opens a new StandinDb, and the sessions built on db.path() share that file.
class SessionTest : public ::testing::Test {
 protected:
  StandinDb db;
};

TEST_F(SessionTest, WrongUserOrPasswordIsRefused) {
  // A wrong password, an unknown user and an empty password each give the same text, so the
  // message does not tell which part was wrong.
  for (const auto& login : {std::pair{StandinDb::kUser, QStringLiteral("wrong")},
                            std::pair{QStringLiteral("bob"), StandinDb::kPassword},
                            std::pair{StandinDb::kUser, QString()}}) {
    // The session is built and dropped inside the lambda; the refusal comes from its constructor.
    EXPECT_EQ(errorOf([&] { StandinSession s(db.path(), login.first, login.second); }),
              "ORA-01017: nome do usuário/senha inválido; logon negado");
  }
  StandinSession ok(db.path(), QStringLiteral("Ana"),
                    StandinDb::kPassword);  // names are not case-sensitive
  // USER gives the name in upper case, whatever case was typed.
  EXPECT_EQ(ok.value("SELECT USER FROM DUAL").toString(), "ANA");
  // A password past ASCII signs in as typed, and only so.
  const QString accented = QStringLiteral("pão-de-queijo 42");
  {
    // The owner connection lives only in this block, so it is closed before ZE signs in.
    vrexa::standin::OwnerConnection owner(db.path());
    vrexa::standin::createUser(owner.database(), QStringLiteral("ZE"), accented);
  }
  // The same password without its accent is refused.
  EXPECT_EQ(errorOf([&] { StandinSession s(db.path(), "ZE", "pao-de-queijo 42"); }),
            "ORA-01017: nome do usuário/senha inválido; logon negado");
  StandinSession ze(db.path(), QStringLiteral("ZE"), accented);
  EXPECT_EQ(ze.value("SELECT USER FROM DUAL").toString(), "ZE");
}

TEST_F(SessionTest, AFileThatIsNoStandinIsNamed) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("vazio.db"));
  EXPECT_TRUE(errorOf([&] {
                StandinSession s(path, StandinDb::kUser, StandinDb::kPassword);
              }).contains(QStringLiteral("não é um banco de dados do VREXA")));
}

TEST_F(SessionTest, TablesNeedTheRoleAndAWrongRolePasswordIsRefused) {
  StandinSession s(db.path(), StandinDb::kUser, StandinDb::kPassword);
  // Written in Oracle's owner.table form and read through the session's translation.
  const QString read = QStringLiteral("SELECT COUNT(*) FROM VREXA_FIS.EMPRESA");
  // Without the role, both the read and the insert fail.
  EXPECT_NE(errorOf([&] { s.exec(read); }), "<no error>");
  EXPECT_NE(errorOf([&] {
              s.exec(
                  "INSERT INTO VREXA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE) "
                  "VALUES (1)");
            }),
            "<no error>");
  const QString wrong = QStringLiteral("NOT-THE-ROLE-PASSWORD");
  // The refusal names the role but must not quote the password tried.
  const QString text = errorOf([&] { s.enableRole(wrong); });
  EXPECT_EQ(text, "ORA-01979: senha ausente ou inválida para a atribuição 'VREXA_USER'");
  EXPECT_FALSE(text.contains(wrong));
  EXPECT_NE(errorOf([&] { s.exec(read); }), "<no error>");

  // After enableRole() the same read works and finds the table empty.
  s.enableRole();
  EXPECT_EQ(s.value(read).toInt(), 0);
  // The stand-in's own tables (password hashes) stay closed to users, role or not.
  EXPECT_NE(errorOf([&] { s.exec("SELECT HASH FROM VX_USUARIO"); }), "<no error>");
}

TEST_F(SessionTest, EachSessionKeepsItsOwnCompanyAndGrants) {
  StandinSession a(db.path(), StandinDb::kUser, StandinDb::kPassword);
  StandinSession b(db.path(), StandinDb::kUser, StandinDb::kPassword);
  // Two sessions on the same file each keep their own company: 7 for a, 12 for b.
  const QString set = QStringLiteral("BEGIN VREXA.PKG_VREXA.SET_EMPRESA(:empresa); END;");
  a.exec(set, {{"EMPRESA", 7.0}});
  b.exec(set, {{"EMPRESA", 12.0}});
  const QString get = QStringLiteral("SELECT VREXA.PKG_VREXA.GET_EMPRESA FROM DUAL");
  EXPECT_EQ(a.value(get).toDouble(), 7.0);
  EXPECT_EQ(b.value(get).toDouble(), 12.0);
  // After SET_NLS_PARAMETERS, PERMISSAO_EMPRESA gives 1 for company 1 and 0 for company 2,
  // concatenated as "10".
  a.exec("BEGIN VREXA.SET_NLS_PARAMETERS; END;");
  EXPECT_EQ(a.value("SELECT VREXA.PERMISSAO_EMPRESA(1) || VREXA.PERMISSAO_EMPRESA(2) FROM DUAL")
                .toString(),
            "10");
}

TEST_F(SessionTest, SysdateFollowsTheServerClockOffset) {
  {
    vrexa::standin::OwnerConnection owner(db.path());
    // The offset in hours is set through the owner connection, and the session opened afterwards
    // reads it.
    vrexa::standin::setClockOffsetHours(owner.database(), -3);
  }
  StandinSession s(db.path(), StandinDb::kUser, StandinDb::kPassword);
  const auto server =
      vrexa::standin::parseDateText(s.value("SELECT SYSDATE \"Data\" FROM DUAL").toString());
  ASSERT_TRUE(server);
  // Seconds from the local wall clock to SYSDATE; the 5-second tolerance covers the time between
  // the two readings.
  const qint64 offset = vrexa::daytime::wallClock(QDateTime::currentDateTime()).secsTo(*server);
  EXPECT_NEAR(offset, -3 * 3600, 5);
}

// Each execution of the client's statements counts once and waits the latency set; the
// stand-in's own reads (the server clock's offset behind SYSDATE) count for nothing.
TEST_F(SessionTest, StatementsAreCountedAndWaitTheLatencySet) {
  {
    vrexa::standin::OwnerConnection owner(db.path());
    vrexa::standin::setStatementLatencyMs(owner.database(), 25);
    // A negative latency is refused with vrexa::Error.
    EXPECT_THROW(vrexa::standin::setStatementLatencyMs(owner.database(), -1), vrexa::Error);
  }
  StandinSession s(db.path(), StandinDb::kUser, StandinDb::kPassword);
  // A session just opened has counted nothing.
  EXPECT_EQ(vrexa::standin::statementsRun(s.db()), 0);
  QElapsedTimer clock;
  clock.start();
  QSqlQuery q(s.db());
  // Translated and prepared once, run three times. That must count three statements and wait at
  // least 3 × 25 = 75 ms, while the offset read behind SYSDATE adds no count.
  ASSERT_TRUE(q.prepare(vrexa::standin::translate("SELECT SYSDATE FROM DUAL")));
  for (int run = 0; run < 3; ++run) ASSERT_TRUE(q.exec() && q.next());
  EXPECT_EQ(vrexa::standin::statementsRun(s.db()), 3);
  EXPECT_GE(clock.elapsed(), 3 * 25);
}

// A user's writes meet the suite's foreign keys as the owner's do, and the checks the stand-in
// adds to the connection count as none of the user's statements.
TEST_F(SessionTest, ForeignKeysHoldInAUsersSession) {
  // Creates PAI and FILHO, with FILHO.K referencing PAI, and one parent row with K = 1.
  db.sql({"CREATE TABLE VREXA_PEC.PAI (K NUMBER(6) PRIMARY KEY)",
          "CREATE TABLE VREXA_PEC.FILHO (ID NUMBER PRIMARY KEY, K NUMBER(6) REFERENCES "
          "VREXA_PEC.PAI)",
          "INSERT INTO VREXA_PEC.PAI (K) VALUES (1)"});
  StandinSession s(db.path(), StandinDb::kUser, StandinDb::kPassword);
  s.enableRole();
  // The count is taken first, so only the three statements below are measured: one insert that
  // succeeds and two that are refused, the refused ones counting too.
  const long long before = vrexa::standin::statementsRun(s.db());
  s.exec("INSERT INTO VREXA_PEC.FILHO (ID, K) VALUES (10, 1)");
  // K = 2 has no parent row.
  EXPECT_EQ(errorOf([&] { s.exec("INSERT INTO VREXA_PEC.FILHO (ID, K) VALUES (11, 2)"); }),
            "ORA-02291: restrição de integridade (\"VREXA_PEC\".\"FILHO\".\"K\") violada - "
            "chave mãe não localizada");
  // PAI's row has a child, so the delete fails with ORA-02292 and the row stays, as the count
  // below shows.
  EXPECT_EQ(errorOf([&] { s.exec("DELETE FROM VREXA_PEC.PAI"); }).left(9), "ORA-02292");
  EXPECT_EQ(vrexa::standin::statementsRun(s.db()) - before, 3);
  EXPECT_EQ(s.value("SELECT COUNT(*) FROM VREXA_PEC.PAI").toInt(), 1);
}

TEST_F(SessionTest, EndedSessionReadsNothing) {
  StandinSession s(db.path(), {}, {});
  // After endSession, the connection refuses even a read of DUAL.
  vrexa::standin::endSession(s.db());
  EXPECT_NE(errorOf([&] { s.exec("SELECT DUMMY FROM DUAL"); }), "<no error>");
}

TEST_F(SessionTest, DeclaredTypesOfResultColumns) {
  StandinSession s(db.path(), {}, {});
  // A comma join of two tables; the types come from the declared columns.
  QSqlQuery q = s.exec(
      "SELECT L.ID_LINHA_PRODUCAO, L.DESCRICAO, X.DATA_ABATE, 1 + 1 FROM "
      "VREXA_PCP.LINHA_PRODUCAO L, VREXA_PEC.HISTORICO_ABERTURA_CAMARA X");
  EXPECT_EQ(vrexa::standin::declaredType(q, 0), "NUMBER(10,0)");
  EXPECT_EQ(vrexa::standin::declaredType(q, 1), "VARCHAR2(60)");
  EXPECT_EQ(vrexa::standin::declaredType(q, 2), "DATE");
  // The computed column has no declared type, so the text is empty.
  EXPECT_EQ(vrexa::standin::declaredType(q, 3), "");
}

// Oracle's semantics where they differ from SQLite's.
TEST_F(SessionTest, OracleSemantics) {
  StandinSession s(db.path(), {}, {});
  // Each expression runs inside SELECT ... FROM DUAL, and QVariant() means NULL. The empty text
  // counts as NULL, so NULL || '' and TRIM of blanks give NULL while NVL('', 'x') gives x. DECODE
  // matches NULL to NULL and 3 to 3.0, gives NULL with no match and no default, and finds a DATE
  // literal equal to TO_DATE's result.
  const std::pair<const char*, QVariant> cases[] = {
      {"'a' || NULL || 3", "a3"},
      {"NULL || ''", QVariant()},
      {"1.5 || 'x'", "1.5x"},
      {"DECODE(NULL, 1, 'one', NULL, 'null', 'other')", "null"},
      {"DECODE(3, 3.0, 'y', 'n')", "y"},
      {"DECODE(4, 3, 'y')", QVariant()},
      {"NVL('', 'x')", "x"},
      {"NVL2(1, 'a', 'b')", "a"},
      {"TRIM('  ab ')", "ab"},
      {"TRIM('   ')", QVariant()},
      {"TO_DATE('05/03/2024', 'DD/MM/YYYY')", "2024-03-05 00:00:00"},
      {"DECODE(DATE '2024-03-05', TO_DATE('05/03/2024', 'DD/MM/YYYY'), 1, 0)", 1},
  };
  for (const auto& [expression, expected] : cases) {
    const QVariant v = s.value(QStringLiteral("SELECT %1 FROM DUAL").arg(expression));
    // Nullness is compared first, then the text only when a value is expected, so the integer 1
    // and "1" agree.
    EXPECT_EQ(v.isNull(), expected.isNull()) << expression;
    if (!expected.isNull()) EXPECT_EQ(v.toString(), expected.toString()) << expression;
  }
}

}  // namespace
