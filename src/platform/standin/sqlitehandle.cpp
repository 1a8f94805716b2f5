#include "platform/standin/sqlitehandle.h"

#include <QSqlDriver>

#include "platform/core/error.h"
#include "platform/standin/standin.h"

namespace vrexa::standin::detail {

sqlite3* handleOf(const QSqlDatabase& db) {
  const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
    throw Error(QStringLiteral("A conexão não é do banco de dados embutido."));
  sqlite3* handle = *static_cast<sqlite3* const*>(v.data());
  if (!handle) throw Error(QStringLiteral("A conexão com o banco de dados embutido está fechada."));
  return handle;
}

void throwSqlite(sqlite3* db) {
  throw DatabaseError(inUsersWords(QString::fromUtf8(sqlite3_errmsg(db))));
}

void execAll(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throwSqlite(db);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK)
    throwSqlite(db);
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, const QVariant& value) {
  int rc = SQLITE_OK;
  if (value.isNull()) {
    rc = sqlite3_bind_null(stmt_, index);
  } else if (value.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = value.toByteArray();
    rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
  } else if (value.typeId() == QMetaType::Double) {
    rc = sqlite3_bind_double(stmt_, index, value.toDouble());
  } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
             value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
    rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
  } else {
    const QByteArray utf8 = value.toString().toUtf8();
    rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) throwSqlite(db_);
  return *this;
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const QString text = QString::fromUtf8(sqlite3_errmsg(db_));
  sqlite3_reset(stmt_);
  throw DatabaseError(inUsersWords(text));
}

void Statement::run() {
  while (step()) {
  }
  reset();
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}
qint64 Statement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}
double Statement::real(int column) const {
  return sqlite3_column_double(stmt_, column);
}
QString Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column)) : QString();
}
QByteArray Statement::blob(int column) const {
  const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
  return p ? QByteArray(p, sqlite3_column_bytes(stmt_, column)) : QByteArray();
}

QVariant Statement::value(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return integer(column);
    case SQLITE_FLOAT:
      return real(column);
    case SQLITE_TEXT:
      return text(column);
    case SQLITE_BLOB:
      return blob(column);
    default:
      return {};
  }
}

}  // namespace vrexa::standin::detail
