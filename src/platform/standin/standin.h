#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>

// The embedded stand-in for the suite's Oracle database: a SQLite file opened through Qt's
// QSQLITE driver, with the suite's functions, role and per-session company context added on
// the connection, and the Oracle dialect of the statements translated token by token.
namespace vrexa::standin {

namespace sql {
struct Catalogue;
}

// Creates a new, empty stand-in database file; throws vrexa::Error when PATH exists (changes
// nothing). The file is readable and writable by its owner only.
void createDatabase(const QString& path);

// Removes a database file and the journal files SQLite keeps beside it (after a failed
// creation, so nothing half-made is left behind).
void removeDatabaseFiles(const QString& path);

// On an open QSQLITE connection: registers the functions, the authorizer and the per-session
// state, then logs `user` in. Wrong user or password: throws vrexa::DatabaseError with exactly
// "ORA-01017: nome do usuário/senha inválido; logon negado".
void beginSession(QSqlDatabase& db, const QString& user, const QString& password);

// Same, as the database's owner: no log-in, no role checks.
void beginOwnerSession(QSqlDatabase& db);

// Drops the per-session state before the connection closes; the connection can read nothing
// afterwards.
void endSession(QSqlDatabase& db);

// Statements the logged-in user has run on this connection since the log-in, each counted once
// per execution (the stand-in's own reads and trigger bodies not counted).
long long statementsRun(const QSqlDatabase& db);

// The Oracle-dialect statement as SQLite must run it. Literals, quoted names and comments are
// left untouched; named parameters (:NAME) stay in place. Without a database nothing is known of
// the tables: names are taken as written and no column's type is known.
QString translate(const QString& oracleSql);

// The same against one database: names are checked against its tables and columns, and values
// read and stored by their columns' declared types. The tables are read again only after the
// schema changed; each statement's text is translated once (a role statement, which holds a
// password, every time and kept nowhere).
class Translator {
 public:
  QString operator()(const QString& oracleSql, const QSqlDatabase& db);

 private:
  std::shared_ptr<const sql::Catalogue> catalogue_;
  const void* handle_ = nullptr;
  int version_ = -1;
  QHash<QString, QString> translated_;
};

// A refusal of the database in the user's words: SQLite's own English for a table that is not
// there or a file that is no longer a database becomes what the user can act on; any other text,
// Oracle's own among them, is returned as it is.
QString inUsersWords(const QString& databaseText);

// The declared type of a result column ("NUMBER(6,0)", "DATE", ...) or "" for an expression.
QString declaredType(const QSqlQuery& query, int column);

// The one storage text of every DATE value, date parameter and SYSDATE result
// ("yyyy-MM-dd HH:mm:ss"), so equal dates compare equal and date-times sort as text.
QString dateText(const QDateTime& value);
std::optional<QDateTime> parseDateText(const QString& text);

}  // namespace vrexa::standin
