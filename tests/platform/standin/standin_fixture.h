#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariantMap>

// A fresh stand-in file with one user ("ana", granted company 1) and a role password, plus
// sessions that run Oracle-dialect statements on it the way the data layer does.
namespace standin_test {

inline const QString kUser = QStringLiteral("ana");
inline const QString kUserPassword = QStringLiteral("pão-de-queijo 42");
inline const QString kRolePassword = QStringLiteral("R0LEPASSWORD29CHARSXYZ0123456");

class TestDatabase {
 public:
  TestDatabase();
  const QString& path() const { return path_; }
  // Runs statements (each ending with ";" at a line end) as the owner.
  void ownerScript(const QString& script) const;

 private:
  QTemporaryDir dir_;
  QString path_;
};

class Session {
 public:
  // Logs in; owner when `user` is empty. Throws what beginSession throws.
  Session(const QString& path, const QString& user, const QString& password);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Translates, binds :NAME parameters by name and runs; throws vrexa::DatabaseError with the
  // database's text on failure.
  QSqlQuery exec(const QString& oracleSql, const QVariantMap& params = {});
  // The first column of the first row (null QVariant when no row).
  QVariant value(const QString& oracleSql, const QVariantMap& params = {});
  void enableRole(const QString& password = kRolePassword);
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};

// The text of a statement file of the report.
QString r211Sql(const QString& name);

}  // namespace standin_test
