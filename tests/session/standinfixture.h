#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace vrexa::testing {

// A stand-in database in a temporary folder with one user, the role password in the
// environment and companies 12 (a readable logo), 7 (no logo) and 3 (bytes that are no bitmap).
class StandinFixture {
 public:
  static inline const QString kUser = QStringLiteral("ANA");
  static inline const QString kPassword = QStringLiteral("senha-da-ana");
  static inline const QString kRolePassword = QStringLiteral("R211TESTROLE0PASSWORD00000029");

  StandinFixture();
  ~StandinFixture();

  QString server() const { return QStringLiteral("sqlite:") + path_; }
  const QString& path() const { return path_; }
  QString folder() const { return dir_.path(); }

  void setClockOffsetHours(double hours);
  void setLogo(double company, const QVariant& bytes);
  void deleteCompany(double company);

  // A small Windows bitmap file.
  static QByteArray bitmapBytes(int width, int height);

 private:
  void ownerExec(const QString& oracleSql, const QVariantList& values = {});

  QTemporaryDir dir_;
  QString path_;
};

}  // namespace vrexa::testing
