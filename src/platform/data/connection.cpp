#include "platform/data/connection.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>

#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/standin.h"

namespace vrexa::data {

namespace {

const QString kStandinPrefix = QStringLiteral("sqlite:");

QString uniqueQtName(const QString& name) {
  static QAtomicInt counter;
  return QStringLiteral("vrexa:%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

[[noreturn]] void throwSqlError(const QSqlError& error, const QString& fallback) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.driverText().trimmed();
  if (text.isEmpty()) text = fallback;
  throw DatabaseError(standin::inUsersWords(text));
}

Connection::Connection(const QString& connectionName, QObject* parent)
    : QObject(parent), connectionName_(connectionName) {
  setObjectName(connectionName);
}

Connection::~Connection() {
  close();
}

bool Connection::connected() const {
  return !qtName_.isEmpty() && QSqlDatabase::database(qtName_, false).isOpen();
}

QSqlDatabase Connection::database() const {
  if (!connected()) throw Error(kConnectionNotOpen);
  return QSqlDatabase::database(qtName_, false);
}

QString Connection::nativeSql(const QString& sql) const {
  if (!standin_) return sql;
  // A role statement holds the role's password: translated each time, kept nowhere.
  if (sqltext::isRoleStatement(sql)) return standin::translate(sql);
  // A report runs the same few statements once per row: translate each text once.
  auto it = nativeSql_.constFind(sql);
  if (it != nativeSql_.constEnd()) return *it;
  if (nativeSql_.size() >= 512) nativeSql_.clear();
  return *nativeSql_.insert(sql, standin::translate(sql));
}

void Connection::open() {
  if (connected()) return;
  if (beforeConnect) beforeConnect(*this);

  const QString server = params_.value(ConnectionParams::kDatabase);
  const bool standin = server.startsWith(kStandinPrefix, Qt::CaseInsensitive);
  if (standin) {
    const QString path = server.mid(kStandinPrefix.size());
    if (!QFileInfo(path).isFile())
      throw Error(QStringLiteral("Banco de dados não encontrado: %1").arg(path));
  } else if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"))) {
    throw Error(QStringLiteral(
        "Não foi possível conectar ao banco Oracle: o driver QOCI do Qt (plug-in qsqloci com o "
        "Oracle Instant Client) não está instalado nesta máquina."));
  }

  qtName_ = uniqueQtName(connectionName_);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(
        standin ? QStringLiteral("QSQLITE") : QStringLiteral("QOCI"), qtName_);
    if (standin) {
      db.setDatabaseName(server.mid(kStandinPrefix.size()));
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
      db.setDatabaseName(server);
      db.setUserName(params_.value(ConnectionParams::kUserName));
      db.setPassword(params_.value(ConnectionParams::kPassword));
    }
    if (!db.open()) {
      const QSqlError error = db.lastError();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(qtName_);
      qtName_.clear();
      throwSqlError(error, QStringLiteral("Falha ao conectar ao banco de dados"));
    }
    if (standin) {
      try {
        standin::beginSession(db, params_.value(ConnectionParams::kUserName),
                              params_.value(ConnectionParams::kPassword));
      } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(qtName_);
        qtName_.clear();
        throw;
      }
    }
  }
  standin_ = standin;
  // A failing set-up leaves the connection open, as the caller may inspect it.
  if (afterConnect) afterConnect(*this);
}

void Connection::close() {
  if (qtName_.isEmpty()) return;
  emit closing();
  {
    QSqlDatabase db = QSqlDatabase::database(qtName_, false);
    if (standin_ && db.isOpen()) standin::endSession(db);
    db.close();
  }
  QSqlDatabase::removeDatabase(qtName_);
  qtName_.clear();
  standin_ = false;
}

}  // namespace vrexa::data
