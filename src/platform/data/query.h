#pragma once

#include <QStringList>

#include "platform/data/dataset.h"
#include "platform/data/params.h"
#include "platform/data/statement.h"

namespace vrexa::data {

class Connection;

// A read-only query: open() runs the statement and holds the whole result in memory.
// Column types follow the connection's type-mapping rules.
class Query : public DataSet {
  Q_OBJECT
 public:
  explicit Query(Connection& connection, QObject* parent = nullptr);
  Connection& connection() const { return connection_; }

  void setSql(const QStringList& lines);
  void setSql(const QString& text) { setSql(QStringList{text}); }
  const QStringList& sql() const { return sql_; }
  Param& paramByName(const QString& name) { return params_.byName(name); }
  Params& params() { return params_; }

  // Throws vrexa::DatabaseError with the database's text; the query then stays closed.
  void open();
  void close();
  // Executes a statement that returns no rows.
  void execSql();

 private:
  Connection& connection_;
  QStringList sql_;
  Params params_;
  PreparedStatement statement_;
};

}  // namespace vrexa::data
