#include "platform/data/dataset.h"

#include <QLocale>
#include <algorithm>

#include "platform/core/daytime.h"
#include "platform/core/error.h"
#include "platform/core/shortdate.h"

namespace vrexa::data {

// ---- Field ----

const QString& Field::name() const {
  return owner_->fields_.at(index_).name;
}
FieldType Field::type() const {
  return owner_->fields_.at(index_).type;
}
const FieldDef& Field::def() const {
  return owner_->fields_.at(index_);
}

QVariant Field::value() const {
  return owner_->currentValue(index_);
}

bool Field::isNull() const {
  const QVariant v = value();
  return !v.isValid() || v.isNull();
}

double Field::asFloat() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return 0.0;
  if (v.typeId() == QMetaType::QDateTime) return daytime::fromDateTime(v.toDateTime());
  if (v.typeId() == QMetaType::QString) {
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
    return d;
  }
  return v.toDouble();
}

qint64 Field::asInteger() const {
  return qRound64(asFloat());
}

QString Field::asString() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return QLocale().toString(v.toDouble(), 'g', 15).remove(QLocale().groupSeparator());
    case QMetaType::QDateTime:
      return formatShortDateTime(v.toDateTime());
    default:
      return v.toString();
  }
}

QDateTime Field::asDateTime() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return daytime::wallClock(v.toDate());
  if (v.canConvert<double>() && v.typeId() != QMetaType::QString)
    return daytime::toDateTime(v.toDouble());
  throw Error(QStringLiteral("'%1' não é uma data válida").arg(v.toString()));
}

double Field::asDays() const {
  const QDateTime dt = asDateTime();
  return dt.isValid() ? daytime::fromDateTime(dt) : 0.0;
}

QByteArray Field::asBytes() const {
  return value().toByteArray();
}

void Field::setValue(const QVariant& v) {
  owner_->writeCurrentValue(index_, v);
}

ProviderFlags Field::providerFlags() const {
  return def().providerFlags;
}
void Field::setProviderFlags(ProviderFlags flags) {
  owner_->fields_[index_].providerFlags = flags;
}
bool Field::required() const {
  return def().required;
}
void Field::setRequired(bool required) {
  owner_->fields_[index_].required = required;
}

// ---- DataSet ----

namespace {

bool sameFieldName(const QString& a, const QString& b) {
  return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

int DataSet::fieldIndex(const QString& name) const {
  // The name is compared again: a new string whose text took the place of a freed one finds its
  // own field.
  if (const auto known = indexByText_.constFind(name.constData());
      known != indexByText_.cend() && sameFieldName(fields_[*known].name, name))
    return *known;
  for (int i = 0; i < fields_.size(); ++i)
    if (sameFieldName(fields_[i].name, name)) {
      // A caller building its names afresh for each row would grow the cache without end.
      if (indexByText_.size() >= 256) indexByText_.clear();
      indexByText_.insert(name.constData(), i);
      return i;
    }
  return -1;
}

Field DataSet::fieldByName(const QString& name) {
  const int i = fieldIndex(name);
  if (i < 0) throw Error(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), name));
  return Field(this, i);
}

QStringList DataSet::fieldNames() const {
  QStringList names;
  for (const FieldDef& f : fields_) names << f.name;
  return names;
}

void DataSet::moveTo(int row) {
  requireActive();
  if (rows_.isEmpty()) {
    bof_ = eof_ = true;
    return;
  }
  bof_ = row < 0;
  eof_ = row >= rows_.size();
  const int clamped = std::clamp(row, 0, int(rows_.size()) - 1);
  if (clamped != current_) {
    current_ = clamped;
    emit currentRowChanged(current_);
  }
}

void DataSet::first() {
  requireActive();
  moveTo(0);
  bof_ = true;
}

void DataSet::last() {
  requireActive();
  moveTo(int(rows_.size()) - 1);
  eof_ = true;
}

void DataSet::next() {
  moveTo(current_ + 1);
}

void DataSet::prior() {
  moveTo(current_ - 1);
}

void DataSet::setResult(QVector<FieldDef> fields, QVector<QVector<QVariant>> rows) {
  fields_ = std::move(fields);
  indexByText_.clear();
  rows_ = std::move(rows);
  current_ = 0;
  active_ = true;
  bof_ = true;
  eof_ = rows_.isEmpty();
  emit opened();
}

QVector<QVector<QVariant>> DataSet::takeRows(DataSet& from) {
  QVector<QVector<QVariant>> rows = std::move(from.rows_);
  from.rows_.clear();
  from.current_ = 0;
  from.bof_ = from.eof_ = true;
  return rows;
}

void DataSet::clearResult() {
  if (!active_) return;
  rows_.clear();
  current_ = 0;
  active_ = false;
  bof_ = eof_ = true;
  emit closed();
}

QVariant DataSet::currentValue(int column) const {
  requireActive();
  if (rows_.isEmpty()) return {};
  return rows_.at(current_).at(column);
}

void DataSet::writeCurrentValue(int, const QVariant&) {
  throw Error(QStringLiteral("%1: conjunto de dados somente leitura").arg(objectName()));
}

void DataSet::requireActive() const {
  if (!active_) throw Error(QStringLiteral("%1: conjunto de dados fechado").arg(objectName()));
}

}  // namespace vrexa::data
