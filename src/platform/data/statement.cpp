/*
 * Runs SQL through one QSqlQuery that stays prepared between runs. It prepares again only when the
 * text, the connection's session or the set of date parameters changes; otherwise it only rebinds
 * and executes. The backend turns the text into its dialect with positional placeholders and
 * lists, in order, the parameter name behind each one.
 */
#include "platform/data/statement.h"

#include <QDateTime>
#include <QSet>
#include <QSqlError>

#include "platform/core/error.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/params.h"
#include "platform/sqltext/sqltokens.h"

namespace vrexa::data {

namespace {

// Names are upper-cased so the sets compare without case; the positional text is built from them,
// so a changed set forces a new prepare.
QSet<QString> dateParams(const Params& params) {
  QSet<QString> names;
  for (const Param& p : params.items())
    if (p.type() == ParamType::Date || p.type() == ParamType::DateTime)
      names.insert(p.name().toUpper());
  return names;
}

QVariant bindValue(const Param& p, const Backend& backend) {
  // A null parameter binds an invalid QVariant, which the driver sends as SQL null.
  if (p.isNull()) return QVariant();
  const QVariant& v = p.value();
  switch (p.type()) {
    case ParamType::Date:
    case ParamType::DateTime:
      return backend.dateParameter(v.toDateTime());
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
  // A statement run once per report row with the same text and session skips this block and only
  // rebinds.
  if (!query_ || text != text_ || session_ != connection.sessionName() || dates != dates_) {
    reset();
    const Backend& backend = connection.backend();
    const sqltext::PositionalSql positional =
        backend.positional(backend.nativeSql(text, connection.database()), dates);
    query_.emplace(connection.database());
    query_->setForwardOnly(true);
    if (!query_->prepare(positional.sql)) {
      const QSqlError error = query_->lastError();
      // Cleared before throwing so the next run prepares again instead of reusing a query that
      // failed to prepare.
      reset();
      connection.throwSqlError(error, QStringLiteral("Comando inválido"));
    }
    // A role statement holds the role's password: it is never kept for a next run.
    if (!sqltext::isRoleStatement(text)) text_ = text;
    session_ = connection.sessionName();
    occurrences_ = positional.occurrences;
    dates_ = dates;
  }
  // Releases the previous run's result set before binding again.
  query_->finish();
  const Backend& backend = connection.backend();
  // One bind per placeholder position: a name used twice in the text is bound at both positions.
  for (int i = 0; i < occurrences_.size(); ++i)
    query_->bindValue(i, bindValue(params.byName(occurrences_[i]), backend));
  if (!query_->exec())
    connection.throwSqlError(query_->lastError(), QStringLiteral("Falha ao executar o comando"));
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
  // A local statement: its query is destroyed on return, so nothing stays prepared.
  PreparedStatement statement;
  statement.run(connection, lines, params);
}

}  // namespace vrexa::data
