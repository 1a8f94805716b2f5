#include "platform/data/query.h"

#include <QSqlError>
#include <QSqlRecord>

#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/statement.h"

namespace vrexa::data {

namespace {

QVariant deliver(const QVariant& v, FieldType type, const Backend& backend) {
  if (!v.isValid() || v.isNull()) return QVariant();
  switch (type) {
    case FieldType::SByte:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
      return QVariant(qint64(qRound64(v.toDouble())));
    case FieldType::Double:
    case FieldType::BCD:
    case FieldType::FmtBCD:
      return QVariant(v.toDouble());
    case FieldType::DateTime:
    case FieldType::DateTimeStamp:
      return backend.dateTime(v);
    case FieldType::Blob:
      return QVariant(v.toByteArray());
    default: {
      const QString s = v.toString();
      return s.isEmpty() ? QVariant() : QVariant(s);
    }
  }
}

}  // namespace

Query::Query(Connection& connection, QObject* parent) : DataSet(parent), connection_(connection) {
  connect(&connection, &Connection::closing, this, [this] { statement_.reset(); });
}

void Query::setSql(const QStringList& lines) {
  close();
  sql_ = lines;
  params_.syncWithSql(lines.join(u'\n'));
}

void Query::open() {
  if (active()) return;
  QSqlQuery& q = statement_.run(connection_, sql_, params_);
  const QSqlRecord record = q.record();
  const int columns = record.count();

  // A text equal to the one above it in its column shares that one's characters: report rows
  // repeat their header texts (the inspection service, the user, the line) on every row.
  QVector<QVector<QVariant>> raw;
  while (q.next()) {
    QVector<QVariant> row(columns);
    const QVector<QVariant>* above = raw.isEmpty() ? nullptr : &raw.last();
    for (int c = 0; c < columns; ++c) {
      row[c] = q.value(c);
      if (above && row[c].typeId() == QMetaType::QString &&
          (*above)[c].typeId() == QMetaType::QString && row[c].toString() == (*above)[c].toString())
        row[c] = (*above)[c];
    }
    raw.push_back(std::move(row));
  }
  // next() answers false both at the end and when the database fails midway (a damaged page,
  // a function refusing a row): only the error tells them apart, and a part of the rows must
  // never pass for all of them.
  if (q.lastError().isValid()) {
    const QSqlError error = q.lastError();
    q.finish();
    connection_.throwSqlError(error, QStringLiteral("Falha ao ler o resultado do comando"));
  }

  const Backend& backend = connection_.backend();
  QVector<FieldDef> fields(columns);
  for (int c = 0; c < columns; ++c) {
    const SourceColumn source = backend.sourceColumn(q, c, raw);
    FieldDef& f = fields[c];
    f.name = record.fieldName(c);
    f.type = mapFieldType(connection_.typeMapRules(), source);
    f.precision = source.precision;
    f.scale = source.scale;
    if (f.type == FieldType::String) f.size = source.precision;
  }
  for (auto& row : raw)
    for (int c = 0; c < columns; ++c) row[c] = deliver(row[c], fields[c].type, backend);
  for (int c = 0; c < columns; ++c) {
    if (fields[c].type != FieldType::String || fields[c].size > 0) continue;
    for (const auto& row : raw)
      fields[c].size = std::max<int>(fields[c].size, row[c].toString().size());
  }
  q.finish();
  setResult(std::move(fields), std::move(raw));
}

void Query::close() {
  clearResult();
}

void Query::execSql() {
  runStatement(connection_, sql_, params_);
}

}  // namespace vrexa::data
