#include "platform/data/backend.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/core/error.h"
#include "platform/standin/standin.h"

namespace vrexa::data {

namespace {

const QString kStandinPrefix = QStringLiteral("sqlite:");

// The embedded stand-in: a SQLite file that serves the suite's statements through a
// translation and checks the user's password itself.
class StandinBackend final : public Backend {
 public:
  explicit StandinBackend(QString path) : path_(std::move(path)) {
    if (!QFileInfo(path_).isFile())
      throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(path_));
  }

  bool isStandin() const override { return true; }
  QString driverName() const override { return QStringLiteral("QSQLITE"); }

  void configure(QSqlDatabase& db, const ConnectionParams&) const override {
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  }

  void beginSession(QSqlDatabase& db, const ConnectionParams& params) const override {
    standin::beginSession(db, params.value(ConnectionParams::kUserName),
                          params.value(ConnectionParams::kPassword));
  }

  void endSession(QSqlDatabase& db) const override { standin::endSession(db); }

  QString nativeSql(const QString& sql, const QSqlDatabase& db) const override {
    return translator_(sql, db);
  }

  // Dates are stored as text in the one storage form, so they bind like any other parameter.
  sqltext::PositionalSql positional(const QString& native, const QSet<QString>&) const override {
    return sqltext::toPositional(native);
  }

  // The column's declared type, or for an expression the kind of its first non-null value.
  SourceColumn sourceColumn(const QSqlQuery& query, int column,
                            const QVector<QVector<QVariant>>& rows) const override {
    const QString declared = standin::declaredType(query, column);
    if (!declared.isEmpty()) return sourceColumnFromDeclared(declared);
    for (const auto& row : rows) {
      const QVariant& v = row.at(column);
      if (v.isNull()) continue;
      switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Double:
          return {SourceType::Double, 0, 0};
        case QMetaType::QByteArray:
          return {SourceType::Blob, 0, 0};
        default:
          if (standin::parseDateText(v.toString())) return {SourceType::DateTime, 0, 0};
          return {SourceType::String, 0, 0};
      }
    }
    return {SourceType::String, 0, 0};
  }

  QVariant dateTime(const QVariant& value) const override {
    if (value.typeId() != QMetaType::QString) return QVariant(value.toDateTime());
    const auto dt = standin::parseDateText(value.toString());
    return dt ? QVariant(*dt) : QVariant();
  }

 private:
  QString path_;
  mutable standin::Translator translator_;
};

// Qt's Oracle driver binds a QDate or QDateTime as a TIMESTAMP WITH TIME ZONE at the local offset
// of that day: Oracle then compares a DATE column in the session's time zone, a day whose local
// midnight never existed (a daylight-saving start) finds no row, and the DATE index may go
// unused. The value travels as text instead and TO_DATE makes it a DATE again, so a DATE is
// compared with a DATE.
const QString kOracleDate = QStringLiteral("TO_DATE(?, 'YYYY-MM-DD HH24:MI:SS')");

// Oracle through QOCI: the statements go as written, the server checks the credentials.
class OracleBackend final : public Backend {
 public:
  explicit OracleBackend(QString connectString) : connectString_(std::move(connectString)) {
    if (!QSqlDatabase::isDriverAvailable(driverName()))
      throw Error(QStringLiteral(
          "Não foi possível conectar ao banco Oracle: o driver QOCI do Qt (plug-in qsqloci com o "
          "Oracle Instant Client) não está instalado nesta máquina."));
  }

  bool isStandin() const override { return false; }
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

 private:
  QString connectString_;
};

}  // namespace

std::unique_ptr<Backend> Backend::forServer(const QString& server) {
  if (server.startsWith(kStandinPrefix, Qt::CaseInsensitive))
    return std::make_unique<StandinBackend>(server.mid(kStandinPrefix.size()));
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
