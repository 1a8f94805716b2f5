#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/connectionparams.h"
#include "platform/data/fieldtypes.h"

namespace vrexa::data {

class Backend;
class DriverRegistration;

// A database connection. The "Database" parameter picks the backend: a prefix that a backend
// registered (see Backend::registerBackend), anything else is an Oracle connect string for Qt's
// QOCI driver. The layer never prompts for credentials.
class Connection : public QObject {
  Q_OBJECT
 public:
  explicit Connection(const QString& connectionName, QObject* parent = nullptr);
  ~Connection() override;

  const QString& connectionName() const { return connectionName_; }
  ConnectionParams& params() { return params_; }
  const ConnectionParams& params() const { return params_; }

  // Opens the connection: before-connect event, the driver's open and log-in, then the
  // after-connect event. A failing after-connect leaves the connection open and throws.
  void open();
  void close();
  bool connected() const;

  std::function<void(Connection&)> beforeConnect;
  std::function<void(Connection&)> afterConnect;

  // Own type-mapping rules; when empty, the layer's defaults apply.
  void setTypeMapRules(std::vector<TypeMapRule> rules) { rules_ = std::move(rules); }
  const std::vector<TypeMapRule>& typeMapRules() const { return rules_; }

  // What the open session's database does its own way. Valid only while connected.
  const Backend& backend() const;
  // Valid only while connected.
  QSqlDatabase database() const;
  // Names the current database session: it changes at every connect, empty while closed.
  QString sessionName() const;

  // Throws a vrexa::DatabaseError with the database's own text of a failed Qt SQL call, in the
  // user's words as the session's backend puts them.
  [[noreturn]] void throwSqlError(const class QSqlError& error, const QString& fallback) const;

 signals:
  // Statements kept prepared on this connection must let go of it now.
  void closing();

 private:
  QString connectionName_;
  ConnectionParams params_;
  std::vector<TypeMapRule> rules_;
  // Both set while a session is open; the registration goes first.
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<DriverRegistration> registration_;
};

// What a statement on a connection that is not open says: the user's way back, not a name of ours.
inline const QString kConnectionNotOpen = QStringLiteral(
    "A conexão com o banco de dados não está aberta. Entre no sistema novamente (usuário e "
    "senha) e abra o relatório de novo.");

}  // namespace vrexa::data
