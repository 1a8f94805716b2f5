#include "platform/data/params.h"

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"

namespace vrexa::data {

void Param::setAsFloat(double v) {
  type_ = ParamType::Float;
  value_ = v;
}

void Param::setAsDate(const QDate& v) {
  type_ = ParamType::Date;
  value_ = v.isValid() ? QVariant(daytime::wallClock(v)) : QVariant();
}

void Param::setAsDateTime(const QDateTime& v) {
  type_ = ParamType::DateTime;
  value_ = v.isValid() ? QVariant(v) : QVariant();
}

void Param::setAsString(const QString& v) {
  type_ = ParamType::String;
  value_ = v;
}

void Param::setAsBlob(const QByteArray& v) {
  type_ = ParamType::Blob;
  value_ = v;
}

void Params::syncWithSql(const QString& sql) {
  if (sql == sql_) return;
  std::vector<Param> next;
  for (const QString& name : sqltext::parameterNames(sql)) {
    const Param* old = find(name);
    next.push_back(old ? *old : Param(name));
  }
  items_ = std::move(next);
  sql_ = sql;
}

Param* Params::find(const QString& name) {
  for (Param& p : items_)
    if (p.name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

Param& Params::byName(const QString& name) {
  if (Param* p = find(name)) return *p;
  throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

}  // namespace vrexa::data
