#pragma once

#include <QFlags>
#include <QSqlField>
#include <QString>
#include <optional>
#include <vector>

namespace vrexa::data {

// Types in which the database driver reports a column.
enum class SourceType { Unknown, String, BCD, FmtBCD, Double, Integer, DateTime, Blob };

// Types in which a column is delivered to the library.
enum class FieldType {
  Unknown,
  String,
  SByte,
  Int16,
  Int32,
  Int64,
  Double,
  BCD,
  FmtBCD,
  DateTime,
  DateTimeStamp,
  Blob
};

// A column as the driver reports it: type, precision and scale (0 when not given).
struct SourceColumn {
  SourceType type = SourceType::Unknown;
  int precision = 0;
  int scale = 0;
};

// One type-mapping rule: a source type within inclusive precision and scale ranges (an
// unset range matches any value) is delivered as `target`.
struct TypeMapRule {
  SourceType source;
  std::optional<std::pair<int, int>> precision;
  std::optional<std::pair<int, int>> scale;
  FieldType target;
};

// The layer's default delivered type for a column that no rule matches.
FieldType defaultFieldType(const SourceColumn& column);

// The delivered type of a column under the given rules (first matching rule; else the default).
FieldType mapFieldType(const std::vector<TypeMapRule>& rules, const SourceColumn& column);

// Reads a declared column type such as "NUMBER(6,0)", "NUMBER", "VARCHAR2(40)", "DATE",
// "BLOB" into what an Oracle driver would report for it.
SourceColumn sourceColumnFromDeclared(const QString& declared);

// What Qt's Oracle driver (QOCI) reports for a result column, read as the Oracle type it is: a
// NUMBER arrives as a double whatever its declaration, with the declared precision in length()
// (38 when Oracle gives none) and the scale in precision().
SourceColumn sourceColumnFromDriverField(const QSqlField& field);

bool isNumeric(FieldType type);

// Provider flags of a field.
enum class ProviderFlag { InUpdate = 1, InWhere = 2, InKey = 4, Hidden = 8 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

// The platform's names for the provider flags.
inline constexpr ProviderFlag pfInUpdate = ProviderFlag::InUpdate;
inline constexpr ProviderFlag pfInWhere = ProviderFlag::InWhere;
inline constexpr ProviderFlag pfInKey = ProviderFlag::InKey;
inline constexpr ProviderFlag pfHidden = ProviderFlag::Hidden;

struct FieldDef {
  QString name;
  FieldType type = FieldType::Unknown;
  int size = 0;  // characters, for text
  int precision = 0;
  int scale = 0;
  ProviderFlags providerFlags = ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere;
  bool required = false;
};

}  // namespace vrexa::data
