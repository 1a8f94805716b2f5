#include "platform/data/statement.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>

#include "platform/core/error.h"
#include "platform/data/connection.h"
#include "platform/data/params.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/standin.h"

namespace vrexa::data {

namespace {

// Qt's Oracle driver binds a QDate or QDateTime as a TIMESTAMP WITH TIME ZONE at the local offset
// of that day: Oracle then compares a DATE column in the session's time zone, a day whose local
// midnight never existed (a daylight-saving start) finds no row, and the DATE index may go
// unused. The value travels as text instead and TO_DATE makes it a DATE again, so a DATE is
// compared with a DATE.
const QString kOracleDate = QStringLiteral("TO_DATE(?, 'YYYY-MM-DD HH24:MI:SS')");

QSet<QString> dateParams(const Params& params) {
  QSet<QString> names;
  for (const Param& p : params.items())
    if (p.type() == ParamType::Date || p.type() == ParamType::DateTime)
      names.insert(p.name().toUpper());
  return names;
}

sqltext::PositionalSql positionalFor(const Connection& connection, const QString& native,
                                     const QSet<QString>& dates) {
  if (connection.isStandin() || dates.isEmpty()) return sqltext::toPositional(native);
  return sqltext::toPositional(native, [&dates](const QString& name) {
    return dates.contains(name) ? kOracleDate : QStringLiteral("?");
  });
}

QVariant bindValue(const Param& p) {
  if (p.isNull()) return QVariant();
  const QVariant& v = p.value();
  switch (p.type()) {
    case ParamType::Date:
    case ParamType::DateTime:
      return QVariant(standin::dateText(v.toDateTime()));  // on Oracle read by kOracleDate
    case ParamType::String:
      // The suite's database reads an empty text as null.
      return v.toString().isEmpty() ? QVariant() : v;
    default:
      return v;
  }
}

}  // namespace

QSqlQuery& PreparedStatement::run(Connection& connection, const QStringList& lines,
                                  Params& params) {
  const QString text = lines.join(u'\n');
  params.syncWithSql(text);
  const QSet<QString> dates = dateParams(params);
  if (!query_ || text != text_ || session_ != connection.sessionName() || dates != dates_) {
    reset();
    const sqltext::PositionalSql positional =
        positionalFor(connection, connection.nativeSql(text), dates);
    query_.emplace(connection.database());
    query_->setForwardOnly(true);
    if (!query_->prepare(positional.sql)) {
      const QSqlError error = query_->lastError();
      reset();
      throwSqlError(error, QStringLiteral("Comando inválido"));
    }
    // A role statement holds the role's password: it is never kept for a next run.
    if (!sqltext::isRoleStatement(text)) text_ = text;
    session_ = connection.sessionName();
    occurrences_ = positional.occurrences;
    dates_ = dates;
  }
  query_->finish();
  for (int i = 0; i < occurrences_.size(); ++i)
    query_->bindValue(i, bindValue(params.byName(occurrences_[i])));
  if (!query_->exec())
    throwSqlError(query_->lastError(), QStringLiteral("Falha ao executar o comando"));
  return *query_;
}

void PreparedStatement::reset() {
  query_.reset();
  text_.clear();
  session_.clear();
  occurrences_.clear();
  dates_.clear();
}

void runStatement(Connection& connection, const QStringList& lines, Params& params) {
  PreparedStatement statement;
  statement.run(connection, lines, params);
}

}  // namespace vrexa::data
