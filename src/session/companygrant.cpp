/*
 * Asks the database whether the connected user may work with a company, and turns a refusal into
 * an error naming the user and the company.
 */
#include "session/companygrant.h"

#include <QLocale>

#include "platform/core/error.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"

namespace vrexa::session {

namespace {

bool companyPermitted(data::Connection& connection, double company) {
  data::Query query(connection);
  query.setSql(QStringLiteral("SELECT VREXA.PERMISSAO_EMPRESA(:EMPRESA) PERMITIDA FROM DUAL"));
  query.paramByName(QStringLiteral("EMPRESA")).setAsFloat(company);
  query.open();
  // Permitted only when a row comes back and PERMITIDA equals exactly 1; an empty result or any
  // other value refuses.
  return !query.isEmpty() && query.fieldByName(QStringLiteral("PERMITIDA")).asFloat() == 1;
}

}  // namespace

void checkCompanyPermitted(data::Connection& connection, double company) {
  if (companyPermitted(connection, company)) return;
  QLocale locale;
  // Without group separators, so company 1234 prints as "1234", not with a thousands mark.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  throw Error(QStringLiteral("o usuário %1 não tem permissão para a empresa %2")
                  .arg(connection.params().value(data::ConnectionParams::kUserName),
                       locale.toString(company, 'g', 15)));
}

}  // namespace vrexa::session
