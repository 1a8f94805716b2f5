#include "session/companygrant.h"

#include "platform/data/query.h"

namespace vrexa::session {

bool companyPermitted(data::Connection& connection, double company) {
  data::Query query(connection);
  query.setSql(QStringLiteral("SELECT VREXA.PERMISSAO_EMPRESA(:EMPRESA) PERMITIDA FROM DUAL"));
  query.paramByName(QStringLiteral("EMPRESA")).setAsFloat(company);
  query.open();
  return !query.isEmpty() && query.fieldByName(QStringLiteral("PERMITIDA")).asFloat() == 1;
}

}  // namespace vrexa::session
