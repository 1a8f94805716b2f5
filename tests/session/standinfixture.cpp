/*
 * Builds a sqlite database in a temporary folder for the session tests and changes it afterwards
 * through short-lived owner connections. The constructor creates the user, the role password and
 * grants for companies 12, 7 and 3, inserts their EMPRESA rows, and puts the role password in the
 * environment; the destructor removes it. Every change opens its own OwnerConnection, so it is
 * closed when the change is done. ownerExec passes Oracle-style SQL through standin::translate
 * before running it, so callers write the same dialect the module uses.
 */
#include "standinfixture.h"

#include <QBuffer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "platform/standin/admin.h"
#include "platform/standin/standin.h"

namespace vrexa::testing {

// dir_ is declared before path_, so the temporary folder exists when the path inside it is built.
StandinFixture::StandinFixture() : path_(dir_.filePath(QStringLiteral("vrexa.db"))) {
  standin::createDatabase(path_);
  {
    standin::OwnerConnection owner(path_);
    standin::createUser(owner.database(), kUser, kPassword);
    standin::setRolePassword(owner.database(), kRolePassword);
    for (double company : {12.0, 7.0, 3.0}) standin::grantCompany(owner.database(), kUser, company);
  }
  ownerExec(
      QStringLiteral("INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (12, ?)"),
      {bitmapBytes(8, 4)});
  ownerExec(QStringLiteral("INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (7)"));
  // Company 3's bytes begin with "BM" like a bitmap but cannot be decoded as one.
  ownerExec(
      QStringLiteral("INSERT INTO VREXA_FIS.EMPRESA (CODIGO_EMPRESA, LOGOTIPO) VALUES (3, ?)"),
      {QByteArray("BM not really a bitmap")});
  // Connections made in the tests find the role password here; the file variable is cleared so a
  // value set outside the test does not affect it.
  qputenv("VREXA_ROLE_PASSWORD", kRolePassword.toUtf8());
  qunsetenv("VREXA_ROLE_PASSWORD_FILE");
}

StandinFixture::~StandinFixture() {
  // Only the password variable is removed; the file variable is left as the test left it.
  qunsetenv("VREXA_ROLE_PASSWORD");
}

void StandinFixture::setClockOffsetHours(double hours) {
  standin::OwnerConnection owner(path_);
  standin::setClockOffsetHours(owner.database(), hours);
}

void StandinFixture::setLogo(double company, const QVariant& bytes) {
  ownerExec(QStringLiteral("UPDATE VREXA_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?"),
            {bytes, company});
}

void StandinFixture::deleteCompany(double company) {
  ownerExec(QStringLiteral("DELETE FROM VREXA_FIS.EMPRESA WHERE CODIGO_EMPRESA = ?"), {company});
}

QByteArray StandinFixture::bitmapBytes(int width, int height) {
  // An RGB32 image of the given size, saved as BMP into memory rather than to a file.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

void StandinFixture::ownerExec(const QString& oracleSql, const QVariantList& values) {
  standin::OwnerConnection owner(path_);
  QSqlQuery query(owner.database());
  // The `?` marks are bound in the order of `values`; a failed prepare or exec throws with the
  // driver's error text.
  if (!query.prepare(standin::translate(oracleSql)))
    throw std::runtime_error(query.lastError().text().toStdString());
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) throw std::runtime_error(query.lastError().text().toStdString());
}

}  // namespace vrexa::testing
