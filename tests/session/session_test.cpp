/*
 * Tests how TGlobal_Library sets up its database sessions over a sqlite-backed test database that
 * answers Oracle-style statements: the order of set-up statements, how the default company
 * parameter and company grants decide the session company, where the role password may come from,
 * the secondary connection, column type mapping, the server clock and company logos. SetupTrace
 * wraps a connection's afterConnect hook and turns sqlite's statement trace on only while that
 * hook runs, so only set-up statements are recorded. Each SessionTest gets its own database and
 * module, and SetUp points the main connection's parameters at the test user.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QSqlDriver>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/data/command.h"
#include "platform/data/query.h"
#include "platform/standin/admin.h"
#include "session/companylogo.h"
#include "session/globallibrary.h"
#include "session/serverclock.h"
#include "support/standin.h"

namespace vrexa::session {
namespace {

using data::Connection;

// Records, by kind, the statements the session set-up sends to the stand-in.
class SetupTrace {
 public:
  // The existing hook is kept and called from the wrapper, so the module's own set-up still runs.
  explicit SetupTrace(Connection& connection) {
    auto setup = connection.afterConnect;
    connection.afterConnect = [this, setup](Connection& c) {
      const QVariant handle = c.database().driver()->handle();
      // With the sqlite driver the handle QVariant holds a sqlite3*; this reads it out.
      sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
      sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &SetupTrace::record, this);
      // The trace is switched off on both the throwing and the normal path, so statements run
      // after set-up are never recorded.
      try {
        setup(c);
      } catch (...) {
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        throw;
      }
      sqlite3_trace_v2(db, 0, nullptr, nullptr);
    };
  }
  const QStringList& kinds() const { return kinds_; }

 private:
  // sqlite's SQLITE_TRACE_STMT callback: the last argument is the statement text; text beginning
  // with "--" is skipped.
  static int record(unsigned, void* self, void*, void* sql) {
    const QString text = QString::fromUtf8(static_cast<const char*>(sql)).toUpper();
    if (text.startsWith(QStringLiteral("--"))) return 0;
    auto& kinds = static_cast<SetupTrace*>(self)->kinds_;
    // Checks run in this order, so a statement containing both ROLE and NLS counts as "role"; an
    // unrecognized statement is kept as its uppercased text, so it shows up in a failed
    // comparison.
    if (text.contains(QStringLiteral("ROLE")))
      kinds << QStringLiteral("role");
    else if (text.contains(QStringLiteral("NLS")))
      kinds << QStringLiteral("nls");
    else if (text.contains(QStringLiteral("PERMISSAO_EMPRESA")))
      kinds << QStringLiteral("grant");
    else if (text.contains(QStringLiteral("SET_EMPRESA")))
      kinds << QStringLiteral("company");
    else
      kinds << text;
    // sqlite requires the trace callback to return zero.
    return 0;
  }
  QStringList kinds_;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& params = module.DBXConnection->params();
    params.setValue(data::ConnectionParams::kDatabase, db.server());
    params.setValue(data::ConnectionParams::kUserName, test::StandinDb::kUser);
    params.setValue(data::ConnectionParams::kPassword, test::StandinDb::kPassword);
  }

  // A null string removes the parameter entirely, which differs from setting it to "".
  void setDefaultCompany(const QString& value) {
    if (value.isNull())
      module.DBXConnection->params().remove(TGlobal_Library::kDefaultCompany);
    else
      module.DBXConnection->params().setValue(TGlobal_Library::kDefaultCompany, value);
  }

  // Reads the company back from the server's package; it arrives as a float, hence the double.
  double sessionCompany() {
    data::Query query(*module.DBXConnection);
    query.setSql(QStringLiteral("SELECT VREXA.PKG_VREXA.GET_EMPRESA AS E FROM DUAL"));
    query.open();
    return query.fieldByName(QStringLiteral("E")).asFloat();
  }

  test::LibraryDb db;
  TGlobal_Library module;
};

TEST_F(SessionTest, SetupRunsRoleThenLanguageThenCompanyOnce) {
  SetupTrace trace(*module.DBXConnection);
  setDefaultCompany(QStringLiteral("12"));
  module.DBXConnection->open();
  // Exactly four set-up statements, with the grant check before the company is set.
  EXPECT_EQ(trace.kinds(), (QStringList{"role", "nls", "grant", "company"}));
  EXPECT_EQ(sessionCompany(), 12.0);
}

TEST_F(SessionTest, DefaultCompanyTextSetsTheSessionCompany) {
  const struct {
    QString text;  // null: parameter absent
    double company;
  } cases[] = {{"12", 12}, {"abc", 0}, {"", 0}, {QString(), 0}, {"7", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.isNull() ? "absent" : c.text.toStdString());
    setDefaultCompany(c.text);
    module.DBXConnection->open();
    EXPECT_EQ(sessionCompany(), c.company);
    // Closing between cases makes each open run the set-up again with that case's parameter.
    module.DBXConnection->close();
  }
}

// A company the user may not work with never becomes the session's: handed over at connect it
// closes the connection again, switched to it keeps the company the session had.
TEST_F(SessionTest, ACompanyTheUserMayNotWorkWithIsRefused) {
  // The refusal message carries the user's name; company 5 is one this user has no grant for here.
  const QString refusal =
      QStringLiteral("o usuário %1 não tem permissão para a empresa 5").arg(test::StandinDb::kUser);
  setDefaultCompany(QStringLiteral("5"));
  try {
    module.DBXConnection->open();
    ADD_FAILURE() << "company 5 was taken";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), refusal);
  }
  // Refused at connect, the connection is closed again.
  EXPECT_FALSE(module.DBXConnection->connected());

  setDefaultCompany(QStringLiteral("7"));
  module.DBXConnection->open();
  try {
    module.SetEmpresa(5);
    ADD_FAILURE() << "company 5 was taken";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), refusal);
  }
  // The refused switch left the session on 7, the company it had.
  EXPECT_EQ(sessionCompany(), 7.0);
  module.SetEmpresa(0);  // no company needs no grant
  EXPECT_EQ(sessionCompany(), 0.0);
}

TEST_F(SessionTest, WrongRolePasswordFailsTheConnectButLeavesItOpen) {
  // A wrong password in the environment replaces the one the database expects.
  qputenv("VREXA_ROLE_PASSWORD", "WRONGROLEPASSWORD123");
  SetupTrace trace(*module.DBXConnection);
  try {
    module.DBXConnection->open();
    FAIL() << "connect should fail";
  } catch (const DatabaseError& e) {
    // The error keeps the server's code at the start and never repeats the password.
    EXPECT_TRUE(e.message().startsWith("ORA-01979")) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("WRONGROLEPASSWORD123"));
  }
  // Unlike a company refusal, this failure leaves the connection open, and the trace shows the
  // language and company statements never ran.
  EXPECT_TRUE(module.DBXConnection->connected());
  EXPECT_EQ(trace.kinds(), QStringList{"role"});
}

// Each case must fail before a single statement reaches the database, which the empty trace at the
// end checks.
TEST_F(SessionTest, RolePasswordSettingProblemsStopBeforeAnythingIsSent) {
  const QString file = db.folder() + "/role.txt";
  const struct {
    const char* name;
    QByteArray env;
    QFile::Permissions filePermissions;  // empty: no file setting
    const char* messagePart;
    QByteArray fileTail = {};  // after the password's line
  } cases[] = {
      {"missing", "", {}, "VREXA_ROLE_PASSWORD"},
      {"double quote", "ABC\" OR 1=1", {}, "aspas duplas"},
      {"control character", "ABC\tDEF", {}, "caracteres de controle"},
      {"file readable by group", "", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup,
       "chmod 600"},
      {"file readable by others", "", QFile::ReadOwner | QFile::ReadOther, "chmod 600"},
      {"file writable by group (0620)", "",
       QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup, "chmod 600"},
      {"file writable by others (0602)", "",
       QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther, "chmod 600"},
      {"file far larger than a password", "", QFile::ReadOwner | QFile::WriteOwner, "grande demais",
       QByteArray(1 << 20, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file cases leave the variable empty, so the password can only come from the file, which
    // holds the right one and fails on its permissions or size alone.
    qputenv("VREXA_ROLE_PASSWORD", c.env);
    qunsetenv("VREXA_ROLE_PASSWORD_FILE");
    if (c.filePermissions) {
      QFile::remove(file);  // the case before may have left it read-only
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(test::StandinDb::kRolePassword.toUtf8() + "\n" + c.fileTail);
      f.close();
      f.setPermissions(c.filePermissions);
      qputenv("VREXA_ROLE_PASSWORD_FILE", file.toUtf8());
    }
    SetupTrace trace(*module.DBXConnection);
    try {
      module.DBXConnection->open();
      ADD_FAILURE() << "connect should fail";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart)))
          << e.message().toStdString();
      // No message may echo the role password, whatever the problem.
      EXPECT_FALSE(e.message().contains(test::StandinDb::kRolePassword));
    }
    EXPECT_TRUE(trace.kinds().isEmpty());
    // Closing resets the connection so the next case's open runs the checks again.
    module.DBXConnection->close();
  }
}

// With the variable unset, a 0600 file holding the password and a newline is accepted and the
// session reaches company 7.
TEST_F(SessionTest, RolePasswordFromAnOwnerOnlyFile) {
  qunsetenv("VREXA_ROLE_PASSWORD");
  QFile f(db.folder() + "/role.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(test::StandinDb::kRolePassword.toUtf8() + "\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  qputenv("VREXA_ROLE_PASSWORD_FILE", f.fileName().toUtf8());
  setDefaultCompany(QStringLiteral("7"));
  module.DBXConnection->open();
  EXPECT_EQ(sessionCompany(), 7.0);
}

// Only the secondary connection is opened; it takes the main connection's parameters, including
// the default company, while the main one stays closed.
TEST_F(SessionTest, SecondaryConnectionCopiesTheMainParameters) {
  setDefaultCompany(QStringLiteral("12"));
  module.SQLconectionThreads->open();
  EXPECT_TRUE(module.SQLconectionThreads->connected());
  const auto& params = module.SQLconectionThreads->params();
  EXPECT_EQ(params.value(data::ConnectionParams::kDatabase), db.server());
  EXPECT_EQ(params.value(data::ConnectionParams::kUserName), test::StandinDb::kUser);
  EXPECT_EQ(params.value(TGlobal_Library::kDefaultCompany), "12");
  EXPECT_FALSE(module.DBXConnection->connected());
}

// The main connection's rules: decimals become doubles, short whole numbers small integers,
// dates timestamps; any other column keeps the layer's default type.
TEST(TypeMapRules, DeclaredColumnsArriveInTheirMappedTypes) {
  using data::FieldType;
  // Whole numbers by precision: 1–2 digits SByte, 3–4 Int16, 5–8 Int32, 9 and up BCD; any
  // decimals, and bare NUMBER, Double; NUMBER(1) counts as scale 0, and case and spaces in
  // "number(8, 0)" do not matter.
  const struct {
    const char* declared;
    FieldType expected;
  } cases[] = {
      {"NUMBER(12,2)", FieldType::Double}, {"NUMBER(38,38)", FieldType::Double},
      {"NUMBER(2,0)", FieldType::SByte},   {"NUMBER(1)", FieldType::SByte},
      {"NUMBER(3,0)", FieldType::Int16},   {"NUMBER(4,0)", FieldType::Int16},
      {"NUMBER(5,0)", FieldType::Int32},   {"NUMBER(6,0)", FieldType::Int32},
      {"number(8, 0)", FieldType::Int32},  {"DATE", FieldType::DateTimeStamp},
      {"NUMBER(9,0)", FieldType::BCD},     {"NUMBER(12,0)", FieldType::BCD},
      {"NUMBER", FieldType::Double},       {"VARCHAR2(40)", FieldType::String},
      {"BLOB", FieldType::Blob},
  };
  // The rules come from a static function, so no connection is needed.
  const auto rules = TGlobal_Library::typeMapRules();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    EXPECT_EQ(data::mapFieldType(rules, data::sourceColumnFromDeclared(c.declared)), c.expected);
  }
}

TEST_F(SessionTest, ServerNowFollowsTheServerClock) {
  // The server's clock is set five hours behind this machine's.
  db.setClockOffsetHours(-5);
  module.DBXConnection->open();
  const QDateTime expected = QDateTime::currentDateTime().addSecs(-5 * 3600);
  // ServerNow returns a day-based double that daytime::toDateTime converts; two seconds of slack
  // cover the time between the query and computing `expected`.
  const QDateTime server = daytime::toDateTime(ServerNow(*module.DBXConnection));
  EXPECT_LE(std::abs(server.secsTo(expected)), 2);
}

// The database lost under a live connection (its file emptied): the clock's question fails,
// and the caller hears it instead of a time that is not the server's.
TEST_F(SessionTest, ServerNowFailureOnALiveConnectionReachesTheCaller) {
  module.DBXConnection->open();
  ASSERT_NO_THROW(ServerNow(*module.DBXConnection));
  QFile file(db.path());
  // Emptying the database file under the open connection makes the next query fail.
  ASSERT_TRUE(file.resize(0));
  try {
    const double answer = ServerNow(*module.DBXConnection);
    FAIL() << "the clock answered " << answer << " from a lost database";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-"))) << e.message().toStdString();
  }
  // The failed query leaves the connection reported as open.
  EXPECT_TRUE(module.DBXConnection->connected());
}

TEST_F(SessionTest, CompanyLogoOnlyWhenReadable) {
  {
    // The owner connection closes at the end of this block, before the module opens its own;
    // company 99 gets a grant, so switching to it succeeds.
    standin::OwnerConnection owner(db.path());
    standin::grantCompany(owner.database(), test::StandinDb::kUser, 99);
  }
  module.DBXConnection->open();
  const struct {
    double company;
    bool hasLogo;
  } cases[] = {{12, true}, {7, false}, {3, false}, {99, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.company);
    module.SetEmpresa(c.company);
    const std::optional<QImage> logo = LoadCompanyLogo(*module.DBXConnection);
    ASSERT_EQ(logo.has_value(), c.hasLogo);
    if (logo) EXPECT_EQ(logo->size(), QSize(8, 4));
    // Passing the company explicitly must agree with reading it from the session.
    EXPECT_EQ(LoadCompanyLogo(*module.DBXConnection, c.company).has_value(), c.hasLogo);
  }
  module.DBXConnection->close();
  // A closed connection gives no logo rather than an error.
  EXPECT_FALSE(LoadCompanyLogo(*module.DBXConnection).has_value());
}

TEST(CompanyLogo, OnlyWindowsBitmapBytesDecode) {
  // Only a whole bitmap decodes: nothing, a GIF header and a bitmap cut to 20 bytes give no image.
  EXPECT_TRUE(decodeCompanyLogo(test::bitmapBytes(3, 2)).has_value());
  QByteArray truncated = test::bitmapBytes(3, 2);
  truncated.truncate(20);
  for (const QByteArray& bytes : {QByteArray(), QByteArray("GIF89a"), truncated})
    EXPECT_FALSE(decodeCompanyLogo(bytes).has_value());
}

}  // namespace
}  // namespace vrexa::session
