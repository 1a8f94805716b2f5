#include "platform/sqltext/sqltokens.h"
#include "platform/standin/foreignkeys.h"
#include "platform/standin/oracleerrors.h"
#include "platform/standin/sql/catalogue.h"
#include "platform/standin/sql/frontend.h"
#include "platform/standin/sql/parser.h"
#include "platform/standin/sql/printer.h"
#include "platform/standin/sql/resolver.h"
#include "platform/standin/sql/rewrite.h"
#include "platform/standin/sqlitehandle.h"
#include "platform/standin/standin.h"

// Oracle dialect -> SQLite: parsed into a statement tree, resolved against what the database
// holds, reshaped where SQLite would mean something else, and printed. Whatever the front end
// does not know is refused by name: passed on, SQLite would often run it and give a different
// answer in silence.
namespace vrexa::standin {

QString sql::translate(const QString& oracleSql, const Catalogue* catalogue) {
  Statement statement = parse(oracleSql);
  resolve(statement, catalogue);
  rewrite(statement, catalogue);
  return print(statement);
}

QString translate(const QString& oracleSql) {
  return sql::translate(oracleSql, nullptr);
}

QString Translator::operator()(const QString& oracleSql, const QSqlDatabase& db) {
  // A role statement holds the role's password: translated each time, kept nowhere.
  if (sqltext::isRoleStatement(oracleSql)) return translate(oracleSql);
  sqlite3* handle = detail::handleOf(db);
  const int version = sql::schemaVersion(handle);
  if (!catalogue_ || handle != handle_ || version != version_) {
    catalogue_ = sql::readCatalogue(handle);
    foreignkeys::follow(handle);
    handle_ = handle;
    version_ = version;
    translated_.clear();
  }
  // A report runs the same few statements once per row: translate each text once.
  auto it = translated_.constFind(oracleSql);
  if (it != translated_.constEnd()) return *it;
  // A report repeats short statements: a long one is translated each time, so that what is kept
  // stays small.
  if (oracleSql.size() > 16 * 1024) return sql::translate(oracleSql, catalogue_.get());
  if (translated_.size() >= 512) translated_.clear();
  return *translated_.insert(oracleSql, sql::translate(oracleSql, catalogue_.get()));
}

}  // namespace vrexa::standin
