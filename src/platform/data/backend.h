#pragma once

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/data/connectionparams.h"
#include "platform/data/fieldtypes.h"
#include "platform/sqltext/sqltokens.h"

class QSqlQuery;

namespace vrexa::data {

// What differs between the databases a connection talks to. The layer itself brings Oracle
// through Qt's QOCI driver; any other database registers its own backend under a prefix of the
// "Database" parameter, as Qt's drivers register into Qt Sql. The rest of the layer is the same
// for all of them and asks the connection's backend wherever they part.
class Backend {
 public:
  // Makes the backend of a "Database" value from the text after its prefix; throws when that
  // database cannot be reached at all.
  using Factory = std::function<std::unique_ptr<Backend>(const QString& rest)>;

  virtual ~Backend() = default;

  // Values of the "Database" parameter that start with `prefix` (any case) are served by what
  // `make` returns from then on; a prefix registered again is served by the newer one. Called
  // by the program as it starts, before any connection opens.
  static void registerBackend(const QString& prefix, Factory make);

  // The backend that the "Database" parameter names: a registered prefix, otherwise an Oracle
  // connect string. Throws when it cannot be reached at all (no such file, no QOCI driver on
  // this machine).
  static std::unique_ptr<Backend> forServer(const QString& server);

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

  // A date parameter's value as this database binds it.
  virtual QVariant dateParameter(const QDateTime& value) const = 0;
  // The database's refusal in the user's words: what the user can act on.
  virtual QString inUsersWords(const QString& databaseText) const = 0;
  // The files on this machine that the database lives in, its journals among them: an output
  // must never replace one of them. None for a database on a server.
  virtual QStringList localFiles() const = 0;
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
