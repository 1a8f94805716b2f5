#include "platform/data/statement.h"

#include <QDateTime>
#include <QSqlError>

#include "platform/core/error.h"
#include "platform/data/connection.h"
#include "platform/data/params.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/standin.h"

namespace vrexa::data {

namespace {

QVariant bindValue(const Connection& connection, const Param& p) {
  if (p.isNull()) return QVariant();
  const QVariant& v = p.value();
  switch (p.type()) {
    case ParamType::Date:
    case ParamType::DateTime:
      return connection.isStandin() ? QVariant(standin::dateText(v.toDateTime())) : v;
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
  if (!query_ || text != text_ || session_ != connection.sessionName()) {
    reset();
    const sqltext::PositionalSql positional = sqltext::toPositional(connection.nativeSql(text));
    query_.emplace(connection.database());
    query_->setForwardOnly(true);
    if (!query_->prepare(positional.sql)) {
      const QSqlError error = query_->lastError();
      reset();
      throwSqlError(error, QStringLiteral("Comando inválido"));
    }
    text_ = text;
    session_ = connection.sessionName();
    occurrences_ = positional.occurrences;
  }
  query_->finish();
  for (int i = 0; i < occurrences_.size(); ++i)
    query_->bindValue(i, bindValue(connection, params.byName(occurrences_[i])));
  if (!query_->exec())
    throwSqlError(query_->lastError(), QStringLiteral("Falha ao executar o comando"));
  return *query_;
}

void PreparedStatement::reset() {
  query_.reset();
  text_.clear();
  session_.clear();
  occurrences_.clear();
}

void runStatement(Connection& connection, const QStringList& lines, Params& params) {
  PreparedStatement statement;
  statement.run(connection, lines, params);
}

}  // namespace vrexa::data
