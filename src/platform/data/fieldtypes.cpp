#include "platform/data/fieldtypes.h"

#include <QRegularExpression>
#include <algorithm>

namespace vrexa::data {

namespace {

bool inRange(const std::optional<std::pair<int, int>>& range, int v) {
  return !range || (v >= range->first && v <= range->second);
}

}  // namespace

FieldType defaultFieldType(const SourceColumn& c) {
  switch (c.type) {
    case SourceType::String:
      return FieldType::String;
    case SourceType::BCD:
      return FieldType::BCD;
    case SourceType::FmtBCD:
      return FieldType::FmtBCD;
    case SourceType::Double:
      return FieldType::Double;
    case SourceType::Integer:
      return FieldType::Int64;
    case SourceType::DateTime:
      return FieldType::DateTime;
    case SourceType::Blob:
      return FieldType::Blob;
    case SourceType::Unknown:
      break;
  }
  return FieldType::Unknown;
}

FieldType mapFieldType(const std::vector<TypeMapRule>& rules, const SourceColumn& c) {
  for (const TypeMapRule& r : rules)
    if (r.source == c.type && inRange(r.precision, c.precision) && inRange(r.scale, c.scale))
      return r.target;
  return defaultFieldType(c);
}

SourceColumn sourceColumnFromDeclared(const QString& declared) {
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*([A-Za-z_][A-Za-z0-9_ ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*(-?\d+)\s*)?\))?\s*$)"));
  const auto m = re.match(declared);
  if (!m.hasMatch()) return {};
  const QString name = m.captured(1).toUpper();
  const bool hasPrecision = !m.captured(2).isEmpty();
  const int precision = m.captured(2).toInt();
  const int scale = m.captured(3).toInt();
  if (name == u"NUMBER" || name == u"NUMERIC" || name == u"DECIMAL") {
    // Oracle reports an unconstrained NUMBER as a decimal with a floating scale: a value that
    // may carry decimals.
    if (!hasPrecision) return {SourceType::FmtBCD, 38, 38};
    return {scale > 0 ? SourceType::FmtBCD : SourceType::BCD, precision, scale};
  }
  if (name == u"INTEGER" || name == u"INT" || name == u"SMALLINT") return {SourceType::BCD, 38, 0};
  if (name == u"FLOAT" || name == u"BINARY_DOUBLE" || name == u"REAL" || name == u"DOUBLE")
    return {SourceType::Double, 0, 0};
  if (name == u"DATE" || name == u"TIMESTAMP") return {SourceType::DateTime, 0, 0};
  if (name == u"BLOB" || name == u"RAW" || name == u"LONG RAW") return {SourceType::Blob, 0, 0};
  if (name.contains(u"CHAR") || name == u"CLOB" || name == u"TEXT")
    return {SourceType::String, hasPrecision ? precision : 0, 0};
  return {};
}

SourceColumn sourceColumnFromDriverField(const QSqlField& f) {
  // OCI's type codes, as QOCI puts them in typeID(): NUMBER (SQLT_NUM) and its variable form.
  constexpr int kOciNumber = 2;
  constexpr int kOciVarNumber = 6;
  // OCI's scale of a NUMBER without precision and scale (and of a FLOAT).
  constexpr int kOciFloatingScale = -127;
  if (f.typeID() == kOciNumber || f.typeID() == kOciVarNumber) {
    const int precision = std::clamp(f.length(), 0, 38);
    const int scale = f.precision();
    if (scale == kOciFloatingScale) return {SourceType::FmtBCD, 38, 38};
    return {scale > 0 ? SourceType::FmtBCD : SourceType::BCD, precision, scale};
  }
  switch (f.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return {f.precision() > 0 ? SourceType::FmtBCD : SourceType::Double, std::max(f.length(), 0),
              std::max(f.precision(), 0)};
    case QMetaType::QDateTime:
    case QMetaType::QDate:
      return {SourceType::DateTime, 0, 0};
    case QMetaType::QByteArray:
      return {SourceType::Blob, 0, 0};
    default:
      return {SourceType::String, std::max(f.length(), 0), 0};
  }
}

bool isNumeric(FieldType t) {
  switch (t) {
    case FieldType::SByte:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
    case FieldType::Double:
    case FieldType::BCD:
    case FieldType::FmtBCD:
      return true;
    default:
      return false;
  }
}

}  // namespace vrexa::data
