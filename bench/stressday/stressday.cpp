/*
 * Creates the benchmarks' own database user and builds a "stress day" by copying demo chamber
 * openings onto one date. Every statement is written in the Oracle dialect and run on an owner
 * connection through standin::translate. kUser, kPassword and kRole are shared by addBenchUser,
 * benchUserEnvironment and connectAsBenchUser, so the tool environment and the connection sign in
 * with the credentials the user was created with. addStressDay expects the original chambers to
 * have ID_CAMARA below 100000.
 */
#include "stressday/stressday.h"

#include <QSqlQuery>

#include "platform/data/command.h"
#include "platform/data/connection.h"
#include "platform/standin/admin.h"
#include "platform/standin/standin.h"

namespace vrexa::bench {
namespace {

const QString kUser = QStringLiteral("BENCH");
const QString kPassword = QStringLiteral("bench-password");
const QString kRole = QStringLiteral("BENCHROLEPASSWORD0123456789AB");

// A statement that fails ends the whole process through qFatal, printing its Oracle text, so no
// stress day is left half-built without notice.
void ownerSql(QSqlDatabase& db, const QString& oracle) {
  QSqlQuery q(db);
  if (!q.exec(standin::translate(oracle))) qFatal("%s", qPrintable(oracle));
}

}  // namespace

QString benchUserName() {
  return kUser;
}

QStringList benchUserEnvironment() {
  return {QStringLiteral("VREXA_PASSWORD=") + kPassword,
          QStringLiteral("VREXA_ROLE_PASSWORD=") + kRole};
}

void addStressDay(QSqlDatabase& db, const standin::DemoSummary& demo, const QDate& day, int first,
                  int copies) {
  // The day count includes both ends: a first day on the 1st and a last day on the 30th give 30.
  const int days = int(demo.firstDay.daysTo(demo.lastDay)) + 1;
  for (int k = first; k < first + copies; ++k) {
    // Copy k takes the day (k - first) mod days back from lastDay. With first 1, copies 100 and 30
    // days, copies 1 to 30 take the latest 30 days, newest first, and copy 31 starts again at
    // lastDay.
    const QString source = demo.lastDay.addDays(-((k - first) % days)).toString("yyyy-MM-dd");
    // Each copy's IDs are offset by k*100000, so copy 3 adds 300000. The ID_CAMARA < 100000 filter
    // copies only the original chambers, never an earlier copy, and chamber numbers move by k*100.
    const QString shift = QString::number(qint64(k) * 100000);
    ownerSql(db, QStringLiteral("INSERT INTO VREXA_MAT.CAMARA (ID_CAMARA, NUMERO_CAMARA, "
                                "DESCRICAO) SELECT ID_CAMARA + %1, NUMERO_CAMARA + %2, DESCRICAO "
                                "FROM VREXA_MAT.CAMARA WHERE ID_CAMARA < 100000")
                     .arg(shift)
                     .arg(k * 100));
    // The two-argument arg fills %1 and %2 together, and the next two calls fill %3 and %4.
    // Opening IDs and chamber IDs get the same shift, so each copied opening points at copy k's
    // own chambers.
    ownerSql(db, QStringLiteral("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA "
                                "(ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA, ID_LINHA_PRODUCAO, "
                                "DATA_ABATE) SELECT ID_HISTORICO_ABERTURA_CAMARA + %1, ID_CAMARA + "
                                "%1, ID_LINHA_PRODUCAO, DATE '%2' FROM "
                                "VREXA_PEC.HISTORICO_ABERTURA_CAMARA WHERE ID_LINHA_PRODUCAO = %3 "
                                "AND DATA_ABATE = DATE '%4'")
                     .arg(shift, day.toString("yyyy-MM-dd"))
                     .arg(demo.mainLine)
                     .arg(source));
    // Items follow their opening by the same shift while keeping ID_REGISTRO_ABATE and BANDA, so
    // every copy carries the same slaughter records.
    ownerSql(db, QStringLiteral("INSERT INTO VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM "
                                "(ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) SELECT "
                                "I.ID_HISTORICO_ABERTURA_CAMARA + %1, I.ID_REGISTRO_ABATE, I.BANDA "
                                "FROM VREXA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, "
                                "VREXA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE "
                                "H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA "
                                "AND H.ID_LINHA_PRODUCAO = %2 AND H.DATA_ABATE = DATE '%3'")
                     .arg(shift)
                     .arg(demo.mainLine)
                     .arg(source));
  }
}

// The user is created first, then the role password is set, then the user is granted the company.
void addBenchUser(QSqlDatabase& db, double company) {
  standin::createUser(db, kUser, kPassword);
  standin::setRolePassword(db, kRole);
  standin::grantCompany(db, kUser, company);
}

void connectAsBenchUser(data::Connection& c, const QString& path) {
  c.params().setValue(data::ConnectionParams::kDatabase, "sqlite:" + path);
  c.params().setValue(data::ConnectionParams::kUserName, kUser);
  c.params().setValue(data::ConnectionParams::kPassword, kPassword);
  // The hook runs once the connection is open and enables VREXA_USER with the role password.
  c.afterConnect = [](data::Connection& conn) {
    data::Command cmd(conn);
    cmd.setSql("SET ROLE VREXA_USER IDENTIFIED BY " + kRole);
    cmd.execute();
  };
  // open comes last, so the parameters and the afterConnect hook are already in place.
  c.open();
}

}  // namespace vrexa::bench
