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

std::optional<QImage> LoadCompanyLogo(data::Connection& connection) {
  try {
    data::Query query(connection);
    query.setSql(
        QStringList{QStringLiteral("SELECT LOGOTIPO FROM VREXA_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = VREXA.PKG_VREXA.GET_EMPRESA")});
    query.open();
    if (query.isEmpty()) return std::nullopt;
    const data::Field logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
    if (logo.isNull()) return std::nullopt;
    return decodeCompanyLogo(logo.asBytes());
  } catch (...) {
    return std::nullopt;
  }
}

QString LoadCompanyName(data::Connection& connection) {
  try {
    data::Query query(connection);
    query.setSql(
        QStringList{QStringLiteral("SELECT RAZAO_SOCIAL FROM VREXA_FIS.EMPRESA"),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = VREXA.PKG_VREXA.GET_EMPRESA")});
    query.open();
    return query.isEmpty() ? QString()
                           : query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
  } catch (...) {
    return {};
  }
}

std::optional<QImage> LoadCompanyLogo() {
  try {
    return LoadCompanyLogo(mainConnection());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vrexa::session
