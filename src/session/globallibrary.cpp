#include "session/globallibrary.h"

#include <QLocale>

#include "platform/core/error.h"
#include "platform/data/command.h"
#include "session/companygrant.h"
#include "session/dailylog.h"
#include "session/rolepassword.h"

namespace vrexa::session {

using data::Command;
using data::Connection;
using data::FieldType;
using data::SourceType;
using data::TypeMapRule;

QPointer<TGlobal_Library> Global_Library;

namespace {

const QString kConnectionName = QStringLiteral("OracleConnection");
const QString kSetEmpresa = QStringLiteral("BEGIN VREXA.PKG_VREXA.SET_EMPRESA(:empresa); END;");

// Company 0 is none (the host gave none): it needs no grant and names no company on any output.
// Any other is refused, before the session takes it, unless the user may work with it.
void checkGrant(Connection& connection, double company) {
  if (company != 0) checkCompanyPermitted(connection, company);
}

void setCompany(Command& command, double company) {
  command.setSql(kSetEmpresa);
  command.paramByName(QStringLiteral("empresa")).setAsFloat(company);
  command.execute();
}

// The role statement carries the secret in its text; make sure a database message that echoes
// the statement never shows it.
void enableRole(Command& command) {
  const QString password = readRolePassword();
  // Quoted, the password keeps its case and may hold any character but the double quote
  // (readRolePassword refuses that one).
  command.setSql(QStringLiteral("SET ROLE VREXA_USER IDENTIFIED BY \"%1\"").arg(password));
  try {
    command.execute();
  } catch (const DatabaseError& e) {
    QString text = e.message();
    text.replace(password, QStringLiteral("***"));
    throw DatabaseError(text);
  }
}

}  // namespace

TGlobal_Library::TGlobal_Library(QObject* parent)
    : QObject(parent),
      DBXConnection(new Connection(kConnectionName, this)),
      SQLconectionThreads(new Connection(kConnectionName, this)),
      logFolder(DailyLog::hostExecutableFolder()) {
  setObjectName(QStringLiteral("Global_Library"));
  DBXConnection->setObjectName(QStringLiteral("DBXConnection"));
  SQLconectionThreads->setObjectName(QStringLiteral("SQLconectionThreads"));
  DBXConnection->params().setValue(QStringLiteral("DriverID"), QStringLiteral("Ora"));
  DBXConnection->setTypeMapRules(typeMapRules());
  DBXConnection->afterConnect = [this](Connection& c) { DBXConnectionAfterConnect(c); };
  SQLconectionThreads->beforeConnect = [this](Connection& c) {
    SQLconectionThreadsBeforeConnect(c);
  };
  FormCreate();
}

TGlobal_Library::~TGlobal_Library() {
  closeConnections();
}

void TGlobal_Library::closeConnections() {
  SQLconectionThreads->close();
  DBXConnection->close();
}

void TGlobal_Library::FormCreate() {
  SQLconectionThreads->close();
}

void TGlobal_Library::DBXConnectionAfterConnect(Connection& connection) {
  Command command(connection);
  enableRole(command);
  command.setSql(QStringLiteral("BEGIN VREXA.SET_NLS_PARAMETERS; END;"));
  command.execute();
  const double company = companyFromText(connection.params().value(kDefaultCompany));
  try {
    checkGrant(connection, company);
  } catch (...) {
    // A session in a company the user may not work with (or may not be shown to) serves
    // nothing: closed, as a refused sign-in is, so that no form lists or prints under it.
    connection.close();
    throw;
  }
  setCompany(command, company);
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(Connection& connection) {
  connection.params() = DBXConnection->params();
  connection.params().setValue(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
  checkGrant(*DBXConnection, codigo_empresa);
  Command command(*DBXConnection);
  setCompany(command, codigo_empresa);
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome) {
  DailyLog(logFolder, &QDateTime::currentDateTime).write(msg, Nome);
}

std::vector<TypeMapRule> TGlobal_Library::typeMapRules() {
  using Range = std::pair<int, int>;
  return {
      {SourceType::FmtBCD, Range{0, 38}, Range{1, 38}, FieldType::Double},
      {SourceType::BCD, Range{0, 2}, Range{0, 0}, FieldType::SByte},
      {SourceType::BCD, Range{3, 4}, Range{0, 0}, FieldType::Int16},
      {SourceType::BCD, Range{5, 8}, Range{0, 0}, FieldType::Int32},
      {SourceType::DateTime, std::nullopt, std::nullopt, FieldType::DateTimeStamp},
  };
}

double TGlobal_Library::companyFromText(const QString& text) {
  bool ok = false;
  const double value = QLocale().toDouble(text, &ok);
  return ok ? value : 0.0;
}

TGlobal_Library& globalLibrary() {
  if (!Global_Library)
    throw Error(QStringLiteral("A biblioteca não está inicializada: módulo de dados ausente."));
  return *Global_Library;
}

Connection& mainConnection() {
  return *globalLibrary().DBXConnection;
}

}  // namespace vrexa::session
