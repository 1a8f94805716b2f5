#include "support/standin.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QUuid>

#include "platform/core/error.h"
#include "platform/data/command.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/admin.h"
#include "platform/standin/standin.h"

namespace vrexa::test {

StandinDb::StandinDb(std::initializer_list<double> companies)
    : path_(dir_.filePath(QStringLiteral("vrexa.db"))) {
  standin::createDatabase(path_);
  standin::OwnerConnection owner(path_);
  standin::createUser(owner.database(), kUser, kPassword);
  standin::setRolePassword(owner.database(), kRolePassword);
  for (double company : companies) standin::grantCompany(owner.database(), kUser, company);
}

StandinDb::~StandinDb() {
  // Only a value this object put there is removed; any earlier value is not restored.
  if (rolePasswordInEnvironment_) qunsetenv("VREXA_ROLE_PASSWORD");
}

void StandinDb::sql(const QString& statement, const QVariantList& values) const {
  // Without values the statement goes through the list overload, so it also runs inside a
  // transaction.
  if (values.isEmpty()) return sql(QStringList{statement});
  standin::OwnerConnection owner(path_);
  QSqlQuery q(owner.database());
  standin::Translator translate;
  // The error quotes the statement as given, not its translation.
  if (!q.prepare(translate(statement, owner.database())))
    throw Error(q.lastError().databaseText() + " in: " + statement);
  for (const QVariant& value : values) q.addBindValue(value);
  if (!q.exec()) throw Error(q.lastError().databaseText() + " in: " + statement);
}

void StandinDb::sql(const QStringList& statements) const {
  standin::OwnerConnection owner(path_);
  // If a statement throws, the commit below is never reached.
  owner.database().transaction();
  standin::Translator translate;
  for (const QString& statement : statements) {
    QSqlQuery q(owner.database());
    if (!q.exec(translate(statement, owner.database())))
      throw Error(q.lastError().databaseText() + " in: " + statement);
  }
  owner.database().commit();
}

void StandinDb::sql(std::initializer_list<const char*> statements) const {
  QStringList list;
  for (const char* s : statements) list << QString::fromUtf8(s);
  sql(list);
}

void StandinDb::script(const QString& statements) const {
  QStringList list;
  // For example "A;\nB;\n" yields "A" and "B"; whitespace-only pieces are dropped by the check
  // below.
  for (const QString& statement : statements.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
    if (!statement.trimmed().isEmpty()) list << statement;
  sql(list);
}

void StandinDb::setClockOffsetHours(double hours) const {
  standin::OwnerConnection owner(path_);
  standin::setClockOffsetHours(owner.database(), hours);
}

void StandinDb::addCompany(double company, const QVariant& logo) const {
  // Values bind in placeholder order; a null logo binds SQL NULL.
  sql(QStringLiteral("INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (?, ?)"),
      {company, logo});
}

void StandinDb::setLogo(double company, const QVariant& bytes) const {
  // bytes comes first because SET's placeholder precedes the WHERE one.
  sql(QStringLiteral("UPDATE VREXA_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?"),
      {bytes, company});
}

void StandinDb::putRolePasswordInEnvironment() {
  qputenv("VREXA_ROLE_PASSWORD", kRolePassword.toUtf8());
  qunsetenv("VREXA_ROLE_PASSWORD_FILE");
  rolePasswordInEnvironment_ = true;
}

std::unique_ptr<data::Connection> StandinDb::connect(double company) const {
  auto c = std::make_unique<data::Connection>(QStringLiteral("OracleConnection"));
  c->params().setValue(data::ConnectionParams::kDatabase, server());
  c->params().setValue(data::ConnectionParams::kUserName, kUser);
  c->params().setValue(data::ConnectionParams::kPassword, kPassword);
  // company is captured by value; kRolePassword is static, so it needs no capture.
  c->afterConnect = [company](data::Connection& conn) {
    data::Command cmd(conn);
    cmd.setSql("SET ROLE VREXA_USER IDENTIFIED BY " + kRolePassword);
    cmd.execute();
    cmd.setSql("BEGIN VREXA.PKG_VREXA.SET_EMPRESA(:empresa); END;");
    cmd.paramByName("empresa").setAsFloat(company);
    cmd.execute();
  };
  c->open();
  return c;
}

LibraryDb::LibraryDb() : StandinDb{12, 7, 3} {
  addCompany(12, bitmapBytes(8, 4));
  addCompany(7);
  // Starts with the bitmap signature "BM" but is no bitmap.
  addCompany(3, QByteArray("BM not really a bitmap"));
  putRolePasswordInEnvironment();
}

StandinSession::StandinSession(const QString& path, const QString& user, const QString& password)
    : name_(QUuid::createUuid().toString()) {
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  db_.open();
  try {
    if (user.isEmpty())
      standin::beginOwnerSession(db_);
    else
      standin::beginSession(db_, user, password);
  } catch (...) {
    // The destructor will not run for a half-built object, so the registration is undone here
    // before rethrowing.
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    throw;
  }
}

StandinSession::~StandinSession() {
  standin::endSession(db_);
  db_.close();
  // The handle is dropped before removeDatabase so no QSqlDatabase still refers to the named
  // connection.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

QSqlQuery StandinSession::exec(const QString& oracleSql, const QVariantMap& params) {
  const auto positional = sqltext::toPositional(translate_(oracleSql, db_));
  QSqlQuery q(db_);
  if (!q.prepare(positional.sql)) throw DatabaseError(q.lastError().databaseText());
  // occurrences lists every use of a name, so ":A ... :A" binds A twice; a name missing from
  // params binds a null QVariant.
  for (const QString& name : positional.occurrences) q.addBindValue(params.value(name));
  if (!q.exec()) throw DatabaseError(q.lastError().databaseText());
  return q;
}

QVariant StandinSession::value(const QString& oracleSql, const QVariantMap& params) {
  QSqlQuery q = exec(oracleSql, params);
  return q.next() ? q.value(0) : QVariant();
}

void StandinSession::enableRole(const QString& password) {
  // The password is placed in the text as a quoted identifier, not bound.
  exec(QStringLiteral("SET ROLE VREXA_USER IDENTIFIED BY \"%1\"").arg(password));
}

QByteArray bitmapBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

}  // namespace vrexa::test
