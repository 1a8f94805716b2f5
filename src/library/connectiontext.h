#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "platform/data/connectionparams.h"

namespace vrexa::library {

// The host's connection parameter text: lines split at CR, LF or CR LF, each a name and a
// value around the first "=". Names match without regard to case and are not trimmed; the
// first line of a name counts; an absent name yields an empty value.
class ConnectionText {
 public:
  static inline const QString kServerName = QStringLiteral("SERVER NAME");
  static inline const QString kUserName = QStringLiteral("USER NAME");
  static inline const QString kPassword = QStringLiteral("PASSWORD");
  static inline const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

  static ConnectionText parse(const QString& text);
  // The host's 8-bit text (see hostsystem::fromHostText); a null address reads as empty.
  static ConnectionText fromHost(const char* text);

  QString value(const QString& name) const;

  // Replaces the database, user name, password and "DEFAULT COMPANY" of a connection (an
  // empty company removes that parameter); the other parameters stay.
  void applyTo(vrexa::data::ConnectionParams& params) const;

 private:
  QList<QPair<QString, QString>> lines_;
};

}  // namespace vrexa::library
