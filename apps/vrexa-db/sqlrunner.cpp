#include "sqlrunner.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/standin.h"

namespace {

using vrexa::sqltext::TokenKind;

// Splits at each ";" outside literals, quoted names and comments, so several statements may
// share a line. A "BEGIN ...; END;" block is one statement: its inner ";" do not end it.
QStringList splitStatements(const QString& script) {
  QStringList statements;
  QString current;
  bool started = false, block = false, afterEnd = false;
  for (const auto& token : vrexa::sqltext::tokenize(script)) {
    const bool blank = token.is(TokenKind::Space) || token.is(TokenKind::Comment);
    if (!started && blank) continue;  // nothing but comments between two statements
    if (token.is(TokenKind::Symbol) && token.text == u";" && (!block || afterEnd)) {
      if (started) statements << current.trimmed();
      current.clear();
      started = block = afterEnd = false;
      continue;
    }
    current += token.text;
    if (blank) continue;
    if (!started) block = token.isWord("BEGIN");
    started = true;
    afterEnd = token.isWord("END");
  }
  if (started) statements << current.trimmed();
  return statements;
}

QString cellText(const QVariant& value) {
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::Double: {
      const double d = value.toDouble();
      if (std::floor(d) == d && std::fabs(d) < 9e15) return QString::number(qint64(d));
      return QString::number(d, 'g', 15);
    }
    case QMetaType::QByteArray:
      return QStringLiteral("(BLOB, %1 bytes)").arg(value.toByteArray().size());
    default:
      return value.toString();
  }
}

}  // namespace

bool SqlRunner::run(const QString& script) {
  for (const QString& statement : splitStatements(script))
    if (!runOne(statement)) return false;
  return true;
}

bool SqlRunner::runOne(const QString& statement) {
  // The tool has no values to give a statement's parameters.
  QStringList parameters;
  for (const QString& name : vrexa::sqltext::parameterNames(statement)) parameters << u':' + name;
  for (const vrexa::sqltext::Token& t : vrexa::sqltext::tokenize(statement))
    if (t.text == u"?") {
      parameters << t.text;
      break;
    }
  if (!parameters.isEmpty()) {
    err_ << QStringLiteral(
                "O comando tem parâmetros (%1), que o vrexa-db sql não preenche: "
                "escreva os valores no comando.")
                .arg(parameters.join(QStringLiteral(", ")))
         << Qt::endl;
    return false;
  }
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  QString native;
  try {
    native = translate_(statement, db_);
  } catch (const vrexa::Error& e) {  // a construct the stand-in does not know, named
    err_ << e.message() << Qt::endl;
    return false;
  }
  if (!query.exec(native)) return fail(query.lastError());
  if (!query.isSelect()) return true;
  printRows(query);
  // The rows stop both at the end and when the database fails midway (a damaged file): only the
  // error tells a part of the rows from all of them.
  return query.lastError().isValid() ? fail(query.lastError()) : true;
}

bool SqlRunner::fail(const QSqlError& error) {
  // The owner reads the database's refusals in the same words as any user.
  err_ << vrexa::standin::inUsersWords(error.databaseText().isEmpty() ? error.text()
                                                                      : error.databaseText())
       << Qt::endl;
  return false;
}

void SqlRunner::printRows(QSqlQuery& query) {
  const QSqlRecord record = query.record();
  QStringList header;
  for (int i = 0; i < record.count(); ++i) header << record.fieldName(i);
  out_ << header.join(u'\t') << '\n';
  while (query.next()) {
    QStringList row;
    for (int i = 0; i < record.count(); ++i) row << cellText(query.value(i));
    out_ << row.join(u'\t') << '\n';
  }
  out_.flush();
}
