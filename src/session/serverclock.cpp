/*
 * Reads the database server's current date and time as a day count, instead of the workstation's
 * clock.
 */
#include "session/serverclock.h"

#include "platform/data/query.h"
#include "session/globallibrary.h"

namespace vrexa::session {

double ServerNow(data::Connection& connection) {
  data::Query query(connection);
  query.setSql(QStringLiteral("SELECT SYSDATE AS \"Data\" FROM DUAL"));
  query.open();
  const double now = query.fieldByName(QStringLiteral("Data")).asDays();
  query.close();
  return now;
}

// Throws vrexa::Error when the library module does not exist.
double ServerNow() {
  return ServerNow(mainConnection());
}

}  // namespace vrexa::session
