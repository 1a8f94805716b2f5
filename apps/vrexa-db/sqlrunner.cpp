#include "sqlrunner.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "platform/core/error.h"
#include "platform/standin/standin.h"

namespace {

QStringList splitStatements(const QString& script) {
  QStringList statements;
  QString current;
  for (const QString& line : script.split(u'\n')) {
    current += line + u'\n';
    QString trimmed = line;
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) trimmed.chop(1);
    if (trimmed.endsWith(u';')) {
      current = current.trimmed();
      current.chop(1);
      statements << current;
      current.clear();
    }
  }
  if (!current.trimmed().isEmpty()) statements << current.trimmed();
  statements.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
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
  QSqlQuery query(db_);
  query.setForwardOnly(true);
  QString native;
  try {
    native = vrexa::standin::translate(statement);
  } catch (const vrexa::Error& e) {
    err_ << e.message() << Qt::endl;
    return false;
  }
  if (!query.exec(native)) {
    const QSqlError error = query.lastError();
    err_ << (error.databaseText().isEmpty() ? error.text() : error.databaseText()) << Qt::endl;
    return false;
  }
  if (query.isSelect()) printRows(query);
  return true;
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
