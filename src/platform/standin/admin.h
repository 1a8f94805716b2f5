#pragma once

#include <QSqlDatabase>
#include <QString>

// Administration of a stand-in database file, as its owner.
namespace vrexa::standin {

// An existing stand-in file opened through QSQLITE with an owner session; closed on
// destruction. Throws vrexa::Error when the file does not exist.
class OwnerConnection {
 public:
  explicit OwnerConnection(const QString& path);
  ~OwnerConnection();
  OwnerConnection(const OwnerConnection&) = delete;
  OwnerConnection& operator=(const OwnerConnection&) = delete;

  QSqlDatabase& database() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
};

// Each call needs an owner session on `db` (the authorizer refuses anyone else).
// Creates the user, or gives an existing one a new password. Names are kept upper case.
void createUser(QSqlDatabase& db, const QString& name, const QString& password);
// Lets the user work with the company (VREXA.PERMISSAO_EMPRESA answers 1).
void grantCompany(QSqlDatabase& db, const QString& name, double company);
// Sets the password that enables the role VREXA_USER.
void setRolePassword(QSqlDatabase& db, const QString& password);
// Puts the server clock (SYSDATE) this many hours off the local clock.
void setClockOffsetHours(QSqlDatabase& db, double hours);
// Makes every statement of a session begun afterwards wait this long before it runs, as a round
// trip to a distant server would; 0 runs them at once.
void setStatementLatencyMs(QSqlDatabase& db, double milliseconds);

}  // namespace vrexa::standin
