/*
 * Administers a SQLite database file as its owner: opening it with an owner session, creating
 * users with hashed passwords, granting them companies, storing the role password hash, and
 * writing the clock offset and statement latency settings. OwnerConnection registers a uniquely
 * named QSQLITE connection, opens it and begins the owner session; its destructor ends the session
 * and removes the connection. The free functions take an open QSqlDatabase, reach its sqlite3
 * handle through detail::handleOf, and run prepared statements or settings writes on it.
 */
#include "platform/standin/admin.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUuid>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/password.h"
#include "platform/standin/settings.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/standin.h"

namespace vrexa::standin {

using detail::Statement;

OwnerConnection::OwnerConnection(const QString& path)
    : name_(QStringLiteral("vrexa-owner-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  // The check comes first because opening a missing path through QSQLITE creates an empty database
  // file.
  if (!QFileInfo(path).isFile())
    throw Error(QStringLiteral("O banco de dados \"%1\" não existe.").arg(path));
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  if (!db_.open()) {
    // The error text is read before the handle is dropped. db_ is reset before removeDatabase so
    // that no QSqlDatabase still refers to the connection when it is removed.
    const QString text = inUsersWords(db_.lastError().databaseText());
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    throw DatabaseError(text);
  }
  // The owner session begins only once the open has succeeded.
  beginOwnerSession(db_);
}

OwnerConnection::~OwnerConnection() {
  // The teardown runs in order: end the session while the connection is open, close it, drop this
  // copy of the handle, then remove the registration.
  endSession(db_);
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

void createUser(QSqlDatabase& db, const QString& name, const QString& password) {
  // A name is a letter followed by up to 29 letters, digits, _, $ or #, so at most 30 characters.
  // The expression is static so it is compiled once.
  static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]{0,29}$"));
  if (!valid.match(name).hasMatch())
    throw Error(QStringLiteral("Nome de usuário inválido: \"%1\".").arg(name));
  if (password.isEmpty()) throw Error(QStringLiteral("A senha não pode ser vazia."));
  const password::Hash hash = password::make(password);
  Statement q(detail::handleOf(db),
              QStringLiteral("INSERT OR REPLACE INTO VX_USUARIO (NOME, SAL, HASH, ITERACOES) "
                             "VALUES (?, ?, ?, ?)"));
  // The name is upper-cased here and in grantCompany, so "abc" and "ABC" refer to the same row.
  q.bind(1, name.toUpper()).bind(2, hash.salt).bind(3, hash.key).bind(4, hash.iterations);
  q.run();
}

void grantCompany(QSqlDatabase& db, const QString& name, double company) {
  sqlite3* handle = detail::handleOf(db);
  Statement user(handle, QStringLiteral("SELECT 1 FROM VX_USUARIO WHERE NOME = ?"));
  user.bind(1, name.toUpper());
  // A step that yields no row means the user does not exist, and that is checked before any grant
  // is inserted. INSERT OR IGNORE makes a repeated grant a no-op.
  if (!user.step()) throw Error(QStringLiteral("O usuário \"%1\" não existe.").arg(name));
  Statement q(
      handle,
      QStringLiteral("INSERT OR IGNORE INTO VX_PERMISSAO (NOME, CODIGO_EMPRESA) VALUES (?, ?)"));
  q.bind(1, name.toUpper()).bind(2, company);
  q.run();
}

void setRolePassword(QSqlDatabase& db, const QString& password) {
  if (password.isEmpty()) throw Error(QStringLiteral("A senha não pode ser vazia."));
  // The session enables the role with the password in double quotes, as Oracle takes it.
  if (!sqltext::isValidQuotedPassword(password))
    throw Error(
        QStringLiteral("A senha do papel não pode conter aspas duplas nem caracteres de "
                       "controle."));
  sqlite3* handle = detail::handleOf(db);
  const password::Hash hash = password::make(password);
  // The savepoint writes salt, key and iterations together or not at all, so a partial write never
  // mixes parts of two hashes.
  detail::execAll(handle, "SAVEPOINT role_password");
  try {
    settings::write(handle, settings::kRoleSalt, hash.salt);
    settings::write(handle, settings::kRoleKey, hash.key);
    settings::write(handle, settings::kRoleIterations, hash.iterations);
  } catch (...) {
    // The result of sqlite3_exec is ignored, so a failing cleanup cannot replace the exception
    // being rethrown.
    sqlite3_exec(handle, "ROLLBACK TO role_password; RELEASE role_password", nullptr, nullptr,
                 nullptr);
    throw;
  }
  detail::execAll(handle, "RELEASE role_password");
}

void setClockOffsetHours(QSqlDatabase& db, double hours) {
  // The hours are written as given, without a range check.
  settings::write(detail::handleOf(db), settings::kClockOffsetHours, hours);
}

void setStatementLatencyMs(QSqlDatabase& db, double milliseconds) {
  // The negated form also rejects NaN, for which every comparison is false.
  if (!(milliseconds >= 0 && milliseconds <= 10000))
    throw Error(QStringLiteral("A latência deve estar entre 0 e 10000 ms."));
  settings::write(detail::handleOf(db), settings::kStatementLatencyMs, milliseconds);
}

}  // namespace vrexa::standin
