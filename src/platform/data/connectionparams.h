#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vrexa::data {

// Ordered name=value list with names matched without regard to case.
class ConnectionParams {
 public:
  static inline const QString kDatabase = QStringLiteral("Database");
  static inline const QString kUserName = QStringLiteral("User_Name");
  static inline const QString kPassword = QStringLiteral("Password");

  // The value, or an empty text when the name is absent.
  QString value(const QString& name) const;
  bool contains(const QString& name) const;
  // Replaces the value of an existing name (keeping its place) or appends it.
  void setValue(const QString& name, const QString& value);
  void remove(const QString& name);
  void clear() { items_.clear(); }
  const QList<QPair<QString, QString>>& items() const { return items_; }

 private:
  qsizetype indexOf(const QString& name) const;
  QList<QPair<QString, QString>> items_;
};

}  // namespace vrexa::data
