#include "platform/data/connection.h"

#include <QAtomicInt>
#include <QSqlError>

#include "platform/core/error.h"
#include "platform/data/backend.h"

namespace vrexa::data {

namespace {

QString uniqueQtName(const QString& name) {
  static QAtomicInt counter;
  return QStringLiteral("vrexa:%1#%2").arg(name).arg(counter.fetchAndAddRelaxed(1));
}

[[noreturn]] void raiseSqlError(const Backend* backend, const QSqlError& error,
                                const QString& fallback) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.driverText().trimmed();
  if (text.isEmpty()) text = fallback;
  throw DatabaseError(backend ? backend->inUsersWords(text) : text);
}

}  // namespace

void Connection::throwSqlError(const QSqlError& error, const QString& fallback) const {
  raiseSqlError(backend_.get(), error, fallback);
}

Connection::Connection(const QString& connectionName, QObject* parent)
    : QObject(parent), connectionName_(connectionName) {
  setObjectName(connectionName);
}

Connection::~Connection() {
  close();
}

bool Connection::connected() const {
  return registration_ && registration_->database().isOpen();
}

const Backend& Connection::backend() const {
  if (!connected()) throw Error(kConnectionNotOpen);
  return *backend_;
}

QSqlDatabase Connection::database() const {
  if (!connected()) throw Error(kConnectionNotOpen);
  return registration_->database();
}

QString Connection::sessionName() const {
  return registration_ ? registration_->name() : QString();
}

void Connection::open() {
  if (connected()) return;
  if (beforeConnect) beforeConnect(*this);

  auto backend = Backend::forServer(params_.value(ConnectionParams::kDatabase));
  auto registration =
      std::make_unique<DriverRegistration>(backend->driverName(), uniqueQtName(connectionName_));
  {
    QSqlDatabase db = registration->database();
    backend->configure(db, params_);
    if (!db.open())
      raiseSqlError(backend.get(), db.lastError(),
                    QStringLiteral("Falha ao conectar ao banco de dados"));
    backend->beginSession(db, params_);
  }
  backend_ = std::move(backend);
  registration_ = std::move(registration);
  // A failing set-up leaves the connection open, as the caller may inspect it.
  if (afterConnect) afterConnect(*this);
}

void Connection::close() {
  if (!registration_) return;
  emit closing();
  {
    QSqlDatabase db = registration_->database();
    if (db.isOpen()) backend_->endSession(db);
  }
  registration_.reset();
  backend_.reset();
}

}  // namespace vrexa::data
