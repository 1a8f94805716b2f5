#pragma once

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/data/connectionparams.h"
#include "platform/data/fieldtypes.h"
#include "platform/sqltext/sqltokens.h"

class QSqlQuery;

namespace vrexa::data {

// What differs between the two databases a connection talks to: the embedded stand-in (SQLite
// through QSQLITE, which reads the suite's dialect through a translation and signs its users in
// itself) and Oracle through Qt's QOCI driver. The rest of the layer is the same for both and
// asks the connection's backend wherever they part.
class Backend {
 public:
  virtual ~Backend() = default;

  // The backend that the "Database" parameter names: "sqlite:PATH" or an Oracle connect string.
  // Throws when it cannot be reached at all (no such file, no QOCI driver on this machine).
  static std::unique_ptr<Backend> forServer(const QString& server);

  virtual bool isStandin() const = 0;

  // The Qt driver, and what it opens with (the credentials among them).
  virtual QString driverName() const = 0;
  virtual void configure(QSqlDatabase& db, const ConnectionParams& params) const = 0;
  // Once the driver has opened: the stand-in signs the user in here. Throws the database's text.
  virtual void beginSession(QSqlDatabase& db, const ConnectionParams& params) const = 0;
  // Before the driver closes a session that began.
  virtual void endSession(QSqlDatabase& db) const = 0;

  // The statement in the driver's dialect, as it runs on `db`.
  virtual QString nativeSql(const QString& sql, const QSqlDatabase& db) const = 0;
  // The native statement with positional placeholders; `dates` names (upper case) the
  // parameters that are bound as dates.
  virtual sqltext::PositionalSql positional(const QString& native,
                                            const QSet<QString>& dates) const = 0;
  // A result column as the Oracle type it stands for; `rows` holds the values read.
  virtual SourceColumn sourceColumn(const QSqlQuery& query, int column,
                                    const QVector<QVector<QVariant>>& rows) const = 0;
  // The value of a date column as the driver delivered it, as a date and time (null when it
  // reads as none).
  virtual QVariant dateTime(const QVariant& value) const = 0;
};

// One database in Qt's list of connections, under a name of its own. Going, it closes the
// database and takes it off the list, so a failed open, a failed sign-in and a close all leave
// the list as they found it.
class DriverRegistration {
 public:
  DriverRegistration(const QString& driver, const QString& name);
  ~DriverRegistration();
  DriverRegistration(const DriverRegistration&) = delete;
  DriverRegistration& operator=(const DriverRegistration&) = delete;

  const QString& name() const { return name_; }
  QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

 private:
  QString name_;
};

}  // namespace vrexa::data
