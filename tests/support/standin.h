#pragma once
// The stand-in database of the tests: a fresh file in a temporary folder with one user, the
// role's password and the companies he may work with; statements run on it as its owner, a
// connection of the data layer signed in as the user, and a bare session for the stand-in's
// own checks.
#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <initializer_list>
#include <memory>

#include "platform/data/connection.h"
#include "platform/standin/standin.h"

namespace vrexa::test {

class StandinDb {
 public:
  static inline const QString kUser = QStringLiteral("ANA");
  static inline const QString kPassword = QStringLiteral("senha-da-ana");
  static inline const QString kRolePassword = QStringLiteral("R211TESTROLE0PASSWORD00000029");

  // The user may work with each of `companies`; none of them has a row in VREXA_FIS.EMPRESA.
  explicit StandinDb(std::initializer_list<double> companies = {1});
  ~StandinDb();
  StandinDb(const StandinDb&) = delete;
  StandinDb& operator=(const StandinDb&) = delete;

  const QString& path() const { return path_; }
  QString server() const { return QStringLiteral("sqlite:") + path_; }
  QString folder() const { return dir_.path(); }

  // Runs one statement in the suite's dialect as the database's owner, binding `values` to its
  // positional placeholders in order; throws the database's text.
  void sql(const QString& statement, const QVariantList& values = {}) const;
  // Runs statements in order as the owner, in one transaction (a disk sync per row would
  // dominate the tests).
  void sql(const QStringList& statements) const;
  void sql(std::initializer_list<const char*> statements) const;
  // The same for a script whose statements each end with ";" at a line end.
  void script(const QString& statements) const;

  void setClockOffsetHours(double hours) const;
  // Adds the company's row, with `logo` as its logo blob (none when null).
  void addCompany(double company, const QVariant& logo = {}) const;
  void setLogo(double company, const QVariant& bytes) const;

  // The role's password as the deployment setting gives it (the environment), until the
  // database goes.
  void putRolePasswordInEnvironment();

  // A connection of the data layer signed in as the user, the role enabled and `company` set.
  std::unique_ptr<data::Connection> connect(double company = 1) const;

 private:
  QTemporaryDir dir_;
  QString path_;
  bool rolePasswordInEnvironment_ = false;
};

// The database the library's tests sign in to through the host's text: the user may work with
// companies 12 (a readable logo of 8 x 4), 7 (no logo) and 3 (bytes that are no bitmap), and
// the role's password is in the environment.
class LibraryDb : public StandinDb {
 public:
  LibraryDb();
};

// A session on a stand-in file the way the data layer opens one, without the layer: the
// stand-in's own checks run statements of the suite's dialect through it.
class StandinSession {
 public:
  // Signs `user` in; the owner when `user` is empty. Throws what the sign-in throws.
  StandinSession(const QString& path, const QString& user, const QString& password);
  ~StandinSession();
  StandinSession(const StandinSession&) = delete;
  StandinSession& operator=(const StandinSession&) = delete;

  // Translates, binds :NAME parameters by name and runs; throws vrexa::DatabaseError with the
  // database's text on failure.
  QSqlQuery exec(const QString& oracleSql, const QVariantMap& params = {});
  // The first column of the first row (null QVariant when no row).
  QVariant value(const QString& oracleSql, const QVariantMap& params = {});
  void enableRole(const QString& password = StandinDb::kRolePassword);
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
  standin::Translator translate_;
};

// A small Windows bitmap file.
QByteArray bitmapBytes(int width, int height);

}  // namespace vrexa::test
