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

QSqlQuery runStatement(Connection& connection, const QStringList& lines, Params& params,
                       bool forwardOnly) {
  const QString text = lines.join(u'\n');
  params.syncWithSql(text);
  const sqltext::PositionalSql positional = sqltext::toPositional(connection.nativeSql(text));

  QSqlQuery q(connection.database());
  q.setForwardOnly(forwardOnly);
  if (!q.prepare(positional.sql)) throwSqlError(q.lastError(), QStringLiteral("Comando inválido"));
  for (const QString& name : positional.occurrences)
    q.addBindValue(bindValue(connection, params.byName(name)));
  if (!q.exec()) throwSqlError(q.lastError(), QStringLiteral("Falha ao executar o comando"));
  return q;
}

}  // namespace vrexa::data
