#include "platform/data/backend.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/core/error.h"

namespace vrexa::data {

namespace {

// Qt's Oracle driver binds a QDate or QDateTime as a TIMESTAMP WITH TIME ZONE at the local offset
// of that day: Oracle then compares a DATE column in the session's time zone, a day whose local
// midnight never existed (a daylight-saving start) finds no row, and the DATE index may go
// unused. The value travels as text instead and TO_DATE makes it a DATE again, so a DATE is
// compared with a DATE.
const QString kOracleDate = QStringLiteral("TO_DATE(?, 'YYYY-MM-DD HH24:MI:SS')");
// The value's text in the pattern of kOracleDate.
const QString kOracleDateText = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Oracle through QOCI: the statements go as written, the server checks the credentials.
class OracleBackend final : public Backend {
 public:
  explicit OracleBackend(QString connectString) : connectString_(std::move(connectString)) {
    if (!QSqlDatabase::isDriverAvailable(driverName()))
      throw Error(QStringLiteral(
          "Não foi possível conectar ao banco Oracle: o driver QOCI do Qt (plug-in qsqloci com o "
          "Oracle Instant Client) não está instalado nesta máquina."));
  }

  QString driverName() const override { return QStringLiteral("QOCI"); }

  void configure(QSqlDatabase& db, const ConnectionParams& params) const override {
    db.setDatabaseName(connectString_);
    db.setUserName(params.value(ConnectionParams::kUserName));
    db.setPassword(params.value(ConnectionParams::kPassword));
  }

  void beginSession(QSqlDatabase&, const ConnectionParams&) const override {}
  void endSession(QSqlDatabase&) const override {}

  QString nativeSql(const QString& sql, const QSqlDatabase&) const override { return sql; }

  sqltext::PositionalSql positional(const QString& native,
                                    const QSet<QString>& dates) const override {
    if (dates.isEmpty()) return sqltext::toPositional(native);
    return sqltext::toPositional(native, [&dates](const QString& name) {
      return dates.contains(name) ? kOracleDate : QStringLiteral("?");
    });
  }

  SourceColumn sourceColumn(const QSqlQuery& query, int column,
                            const QVector<QVector<QVariant>>&) const override {
    return sourceColumnFromDriverField(query.record().field(column));
  }

  QVariant dateTime(const QVariant& value) const override { return QVariant(value.toDateTime()); }

  QVariant dateParameter(const QDateTime& value) const override {
    return QVariant(value.toString(kOracleDateText));
  }

  // Oracle's own texts are the ones the suite's users know.
  QString inUsersWords(const QString& databaseText) const override { return databaseText; }

  QStringList localFiles() const override { return {}; }

 private:
  QString connectString_;
};

struct Registered {
  QString prefix;
  Backend::Factory make;
};

// The registered backends, like Qt's list of drivers: one list for the process, filled as the
// program starts and read at every connect, so it lives here and not in any one owner.
struct Registry {
  QMutex mutex;
  std::vector<Registered> backends;
};

Registry& registry() {
  static Registry one;
  return one;
}

}  // namespace

void Backend::registerBackend(const QString& prefix, Factory make) {
  Registry& r = registry();
  const QMutexLocker lock(&r.mutex);
  for (Registered& known : r.backends)
    if (known.prefix.compare(prefix, Qt::CaseInsensitive) == 0) {
      known.make = std::move(make);
      return;
    }
  r.backends.push_back({prefix, std::move(make)});
}

std::unique_ptr<Backend> Backend::forServer(const QString& server) {
  Factory make;
  qsizetype prefixSize = 0;
  {
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    for (const Registered& known : r.backends)
      if (server.startsWith(known.prefix, Qt::CaseInsensitive)) {
        make = known.make;
        prefixSize = known.prefix.size();
        break;
      }
  }
  if (make) return make(server.mid(prefixSize));
  return std::make_unique<OracleBackend>(server);
}

DriverRegistration::DriverRegistration(const QString& driver, const QString& name) : name_(name) {
  QSqlDatabase::addDatabase(driver, name_);
}

DriverRegistration::~DriverRegistration() {
  // The handle that closes it is a temporary: no handle may be left when it leaves the list.
  database().close();
  QSqlDatabase::removeDatabase(name_);
}

}  // namespace vrexa::data
