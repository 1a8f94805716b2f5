#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "platform/core/error.h"
#include "platform/data/command.h"
#include "platform/data/connection.h"
#include "platform/standin/admin.h"
#include "platform/standin/standin.h"

namespace vrexa::test {

// A fresh stand-in database in a temporary folder with one user who may work with the given
// companies, and a role password for the session set-up.
class StandinDb {
 public:
  static inline const QString kUser = QStringLiteral("TESTE");
  static inline const QString kPassword = QStringLiteral("senha-de-teste");
  static inline const QString kRolePassword = QStringLiteral("ROLEPASSWORDFORTESTS0123456789");

  explicit StandinDb(std::initializer_list<double> companies = {1}) {
    path_ = dir_.filePath("vrexa.db");
    standin::createDatabase(path_);
    standin::OwnerConnection owner(path_);
    standin::createUser(owner.database(), kUser, kPassword);
    standin::setRolePassword(owner.database(), kRolePassword);
    for (double c : companies) standin::grantCompany(owner.database(), kUser, c);
  }

  const QString& path() const { return path_; }
  QString server() const { return QStringLiteral("sqlite:") + path_; }

  // Runs statements in the suite's dialect as the database's owner, one per call.
  void sql(const QString& statement) const {
    standin::OwnerConnection owner(path_);
    QSqlQuery q(owner.database());
    if (!q.exec(standin::translate(statement)))
      throw Error(q.lastError().databaseText() + " in: " + statement);
  }
  void sql(std::initializer_list<const char*> statements) const {
    for (const char* s : statements) sql(QString::fromUtf8(s));
  }

  void setClockOffsetHours(double hours) const {
    standin::OwnerConnection owner(path_);
    standin::setClockOffsetHours(owner.database(), hours);
  }

  // A connection logged in as the test user, with the role enabled and `company` set.
  std::unique_ptr<data::Connection> connect(double company = 1) const {
    auto c = std::make_unique<data::Connection>("OracleConnection");
    c->params().setValue(data::ConnectionParams::kDatabase, server());
    c->params().setValue(data::ConnectionParams::kUserName, kUser);
    c->params().setValue(data::ConnectionParams::kPassword, kPassword);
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

 private:
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace vrexa::test
