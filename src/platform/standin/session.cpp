#include <QSqlResult>
#include <cmath>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/standin/functions.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/password.h"
#include "platform/standin/schema.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/standin.h"
#include "platform/standin/statementtrace.h"

namespace vrexa::standin {

namespace {

// What the database's owner is called in USER.
const QString kOwnerName = QStringLiteral("VREXA");

// Pragmas that only describe the schema; every other one is the owner's.
bool isDescriptivePragma(const char* name) {
  for (const char* allowed : {"table_info", "table_xinfo", "index_list", "index_info"})
    if (sqlite3_stricmp(name, allowed) == 0) return true;
  return false;
}

int authorize(void* state, int action, const char* a1, const char*, const char*, const char*) {
  const auto* s = static_cast<const functions::Session*>(state);
  if (s->owner || s->internal > 0) return SQLITE_OK;
  switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (schema::isInternalTable(a1)) return SQLITE_DENY;
      return schema::isSuiteTable(a1) && !s->roleEnabled ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_PRAGMA:
      return isDescriptivePragma(a1) ? SQLITE_OK : SQLITE_DENY;
    default:  // schema changes, ATTACH and the like belong to the owner
      return SQLITE_DENY;
  }
}

int denyEverything(void*, int, const char*, const char*, const char*, const char*) {
  return SQLITE_DENY;
}

void closeSession(sqlite3* db) {
  trace::remove(db);
  sqlite3_set_authorizer(db, denyEverything, nullptr);
  functions::unregisterSession(db);
}

// A wrong path opens (and creates) an empty SQLite file: say so instead of "no such table".
void requireStandinFile(sqlite3* db) {
  detail::Statement q(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                         "AND name = 'VX_USUARIO'"));
  if (!q.step()) {
    const char* file = sqlite3_db_filename(db, "main");
    throw DatabaseError(QStringLiteral("O arquivo \"%1\" não é um banco de dados do VREXA.")
                            .arg(QString::fromUtf8(file ? file : "")));
  }
}

// Loads the user's hash and grants; true when the password is right.
bool logIn(sqlite3* db, functions::Session& s, const QString& user, const QString& password) {
  requireStandinFile(db);
  detail::Statement q(db,
                      QStringLiteral("SELECT SAL, HASH, ITERACOES FROM VX_USUARIO WHERE NOME = ?"));
  q.bind(1, user.trimmed().toUpper());
  if (!q.step()) {
    password::burn(password);
    return false;
  }
  const password::Hash hash{q.blob(0), q.blob(1), int(q.integer(2))};
  if (!password::matches(password, hash)) return false;
  s.user = user.trimmed().toUpper();
  detail::Statement grants(
      db, QStringLiteral("SELECT CODIGO_EMPRESA FROM VX_PERMISSAO WHERE NOME = ?"));
  grants.bind(1, s.user);
  while (grants.step()) s.grantedCompanies.insert(grants.real(0));
  return true;
}

// SQLite keeps a table's REFERENCES only when the connection asks it to, outside a transaction
// (asked under the session's authorizer, which lets the stand-in's own statements through).
void keepForeignKeys(sqlite3* db) {
  detail::execAll(db, "PRAGMA foreign_keys = ON");
}

}  // namespace

void beginSession(QSqlDatabase& db, const QString& user, const QString& password) {
  sqlite3* handle = detail::handleOf(db);
  // LIKE tells upper from lower case through the stand-in's own like() (registered with the
  // functions below, for the owner's sessions too). The page cache keeps SQLite's own size: a
  // larger one only kept a second copy of pages the system's file cache holds anyway, and a
  // large day's report grew the process by as much.
  auto* session = new functions::Session;
  session->internal = 1;
  bool loggedIn = false;
  try {
    sqlite3_set_authorizer(handle, authorize, session);
    functions::registerSession(handle, session);  // the connection owns the session now
    keepForeignKeys(handle);
    loggedIn = logIn(handle, *session, user, password);
  } catch (...) {
    closeSession(handle);
    throw;
  }
  if (!loggedIn) {
    closeSession(handle);
    throw DatabaseError(oracleError(1017));
  }
  trace::install(handle, *session);
  session->internal = 0;
}

void beginOwnerSession(QSqlDatabase& db) {
  sqlite3* handle = detail::handleOf(db);
  auto* session = new functions::Session;
  session->owner = true;
  session->user = kOwnerName;
  try {
    sqlite3_set_authorizer(handle, authorize, session);
    functions::registerSession(handle, session);
    keepForeignKeys(handle);
  } catch (...) {
    closeSession(handle);
    throw;
  }
}

void endSession(QSqlDatabase& db) {
  closeSession(detail::handleOf(db));
}

long long statementsRun(const QSqlDatabase& db) {
  return trace::statementsRun(detail::handleOf(db));
}

QString declaredType(const QSqlQuery& query, int column) {
  const QSqlResult* result = query.result();
  const QVariant v = result ? result->handle() : QVariant();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0) return {};
  sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(v.data());
  const char* type = stmt ? sqlite3_column_decltype(stmt, column) : nullptr;
  return type ? QString::fromUtf8(type).toUpper() : QString();
}

QString dateText(const QDateTime& value) {
  return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> parseDateText(const QString& text) {
  // Read apart, day and time: read as one they would be a local time, which a day whose
  // midnight was skipped (a daylight-saving start) does not have.
  const qsizetype blank = text.indexOf(u' ');
  if (blank < 0) return std::nullopt;
  const QDate day = QDate::fromString(text.left(blank), QStringLiteral("yyyy-MM-dd"));
  const QTime time = QTime::fromString(text.mid(blank + 1), QStringLiteral("HH:mm:ss"));
  if (!day.isValid() || !time.isValid()) return std::nullopt;
  return daytime::wallClock(day, time);
}

}  // namespace vrexa::standin
