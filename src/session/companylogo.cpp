#include "session/companylogo.h"

#include "platform/data/query.h"
#include "session/globallibrary.h"

namespace vrexa::session {

std::optional<QImage> decodeCompanyLogo(const QByteArray& bytes) {
  if (!bytes.startsWith("BM")) return std::nullopt;
  QImage image;
  if (!image.loadFromData(bytes, "BMP") || image.isNull()) return std::nullopt;
  return image;
}

namespace {

// The logo of one company, the session's current one when `company` is none; nothing when the
// company has no row, no logo or one that cannot be read, or the statement fails.
std::optional<QImage> readLogo(data::Connection& connection, std::optional<double> company) {
  try {
    data::Query query(connection);
    query.setSql(QStringList{QStringLiteral("SELECT LOGOTIPO FROM VREXA_FIS.EMPRESA"),
                             company ? QStringLiteral(" WHERE CODIGO_EMPRESA = :EMPRESA")
                                     : QStringLiteral(" WHERE CODIGO_EMPRESA = "
                                                      "VREXA.PKG_VREXA.GET_EMPRESA")});
    if (company) query.paramByName(QStringLiteral("EMPRESA")).setAsFloat(*company);
    query.open();
    if (query.isEmpty()) return std::nullopt;
    const data::Field logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
    if (logo.isNull()) return std::nullopt;
    return decodeCompanyLogo(logo.asBytes());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<QImage> LoadCompanyLogo(data::Connection& connection) {
  return readLogo(connection, std::nullopt);
}

std::optional<QImage> LoadCompanyLogo(data::Connection& connection, double company) {
  return readLogo(connection, company);
}

std::optional<QImage> LoadCompanyLogo() {
  try {
    return LoadCompanyLogo(mainConnection());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vrexa::session
