#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

namespace vrexa::data {

enum class ParamType { Unknown, Float, Date, DateTime, String, Blob };

// A named statement parameter. Setting a value also fixes its type; clear() makes it null
// (keeping the type).
class Param {
 public:
  explicit Param(QString name) : name_(std::move(name)) {}
  const QString& name() const { return name_; }
  ParamType type() const { return type_; }
  const QVariant& value() const { return value_; }
  bool isNull() const { return value_.isNull() || !value_.isValid(); }

  void setAsFloat(double v);
  void setAsDate(const QDate& v);          // an invalid date binds null
  void setAsDateTime(const QDateTime& v);  // an invalid date-time binds null
  void setAsString(const QString& v);
  void setAsBlob(const QByteArray& v);
  void clear() { value_ = QVariant(); }

 private:
  QString name_;
  ParamType type_ = ParamType::Unknown;
  QVariant value_;
};

// The parameters of a statement, one per distinct :NAME of its text, matched without regard
// to case.
class Params {
 public:
  // Keeps the values of names still present; adds new names; drops the others. The text is read
  // only when it differs from the last one: a statement run once per row keeps its names.
  void syncWithSql(const QString& sql);
  // Throws vrexa::Error when the statement has no such parameter.
  Param& byName(const QString& name);
  Param* find(const QString& name);
  const std::vector<Param>& items() const { return items_; }
  int count() const { return int(items_.size()); }

 private:
  std::vector<Param> items_;
  QString sql_;
};

}  // namespace vrexa::data
