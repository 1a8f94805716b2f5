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

// What `read` makes of one column of the session's current company; nothing when the company has
// no row or the statement fails.
template <class Read>
auto readCompany(data::Connection& connection, const QString& column, Read read)
    -> decltype(read(std::declval<const data::Field&>())) {
  try {
    data::Query query(connection);
    query.setSql(
        QStringList{QStringLiteral("SELECT %1 FROM VREXA_FIS.EMPRESA").arg(column),
                    QStringLiteral(" WHERE CODIGO_EMPRESA = VREXA.PKG_VREXA.GET_EMPRESA")});
    query.open();
    if (query.isEmpty()) return std::nullopt;
    return read(query.fieldByName(column));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<QImage> LoadCompanyLogo(data::Connection& connection) {
  return readCompany(connection, QStringLiteral("LOGOTIPO"),
                     [](const data::Field& logo) -> std::optional<QImage> {
                       if (logo.isNull()) return std::nullopt;
                       return decodeCompanyLogo(logo.asBytes());
                     });
}

QString LoadCompanyName(data::Connection& connection) {
  return readCompany(
             connection, QStringLiteral("RAZAO_SOCIAL"),
             [](const data::Field& name) -> std::optional<QString> { return name.asString(); })
      .value_or(QString());
}

std::optional<QImage> LoadCompanyLogo() {
  try {
    return LoadCompanyLogo(mainConnection());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vrexa::session
