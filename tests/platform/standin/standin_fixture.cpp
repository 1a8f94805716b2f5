#include "standin_fixture.h"

#include <QFile>
#include <QSqlError>
#include <QUuid>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/admin.h"
#include "platform/standin/standin.h"

namespace standin_test {

using namespace vrexa::standin;

TestDatabase::TestDatabase() : path_(dir_.filePath(QStringLiteral("vrexa.db"))) {
  createDatabase(path_);
  OwnerConnection owner(path_);
  createUser(owner.database(), kUser, kUserPassword);
  grantCompany(owner.database(), kUser, 1);
  setRolePassword(owner.database(), kRolePassword);
}

void TestDatabase::ownerScript(const QString& script) const {
  Session owner(path_, {}, {});
  owner.db().transaction();  // one commit: a disk sync per row would dominate the tests
  for (const QString& statement : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
    if (!statement.trimmed().isEmpty()) owner.exec(statement);
  owner.db().commit();
}

Session::Session(const QString& path, const QString& user, const QString& password)
    : name_(QUuid::createUuid().toString()) {
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  db_.open();
  try {
    if (user.isEmpty())
      beginOwnerSession(db_);
    else
      beginSession(db_, user, password);
  } catch (...) {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    throw;
  }
}

Session::~Session() {
  endSession(db_);
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

QSqlQuery Session::exec(const QString& oracleSql, const QVariantMap& params) {
  const auto positional = vrexa::sqltext::toPositional(translate(oracleSql));
  QSqlQuery q(db_);
  if (!q.prepare(positional.sql)) throw vrexa::DatabaseError(q.lastError().databaseText());
  for (const QString& name : positional.occurrences) q.addBindValue(params.value(name));
  if (!q.exec()) throw vrexa::DatabaseError(q.lastError().databaseText());
  return q;
}

QVariant Session::value(const QString& oracleSql, const QVariantMap& params) {
  QSqlQuery q = exec(oracleSql, params);
  return q.next() ? q.value(0) : QVariant();
}

void Session::enableRole(const QString& password) {
  exec(QStringLiteral("SET ROLE VREXA_USER IDENTIFIED BY \"%1\"").arg(password));
}

QString r211Sql(const QString& name) {
  QFile file(QStringLiteral(R211_SQL_DIR "/") + name);
  if (!file.open(QIODevice::ReadOnly)) throw vrexa::Error(QStringLiteral("missing ") + name);
  return QString::fromUtf8(file.readAll());
}

}  // namespace standin_test
