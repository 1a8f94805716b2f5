#pragma once

#include <QStringList>

#include "platform/data/params.h"

namespace vrexa::data {

class Connection;

// A statement without a result set. The text is a list of lines; :NAME parameters are bound
// by name, a name used twice from one value.
class Command {
 public:
  explicit Command(Connection& connection) : connection_(connection) {}
  void setSql(const QStringList& lines);
  void setSql(const QString& text) { setSql(QStringList{text}); }
  const QStringList& sql() const { return sql_; }
  Param& paramByName(const QString& name) { return params_.byName(name); }
  Params& params() { return params_; }
  // Throws vrexa::DatabaseError with the database's text.
  void execute();

 private:
  Connection& connection_;
  QStringList sql_;
  Params params_;
};

}  // namespace vrexa::data
