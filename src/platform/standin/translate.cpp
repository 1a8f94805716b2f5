#include <QRegularExpression>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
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

namespace {

QString sqlLiteral(const QString& text) {
  return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// "SET ROLE name IDENTIFIED BY password" -> a call that checks the password. Oracle takes the
// password as a name ("Senha1") or quoted ("...": any character but the double quote).
std::optional<QString> setRole(const QString& sql) {
  static const QRegularExpression form(
      QStringLiteral("^\\s*SET\\s+ROLE\\s+(\"[^\"]+\"|\\w+)\\s+IDENTIFIED\\s+BY\\s+(.*?)[\\s;]*$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
  const auto m = form.match(sql);
  if (!m.hasMatch()) return std::nullopt;
  QString role = m.captured(1);
  role = role.startsWith(u'"') ? role.mid(1, role.size() - 2) : role.toUpper();
  QString password = m.captured(2);
  if (password.size() >= 2 && password.startsWith(u'"') && password.endsWith(u'"')) {
    password = password.mid(1, password.size() - 2);
    if (!sqltext::isValidQuotedPassword(password)) throw DatabaseError(oracleError(988));
  } else if (!plain.match(password).hasMatch()) {
    throw DatabaseError(oracleError(988));
  }
  return QStringLiteral("SELECT VX_SET_ROLE(%1, %2)").arg(sqlLiteral(role), sqlLiteral(password));
}

}  // namespace

QString sql::translate(const QString& oracleSql, const Catalogue* catalogue) {
  if (auto role = setRole(oracleSql)) return *role;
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
