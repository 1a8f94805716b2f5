#pragma once

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace vrexa::data {

class Connection;
class Params;

// A statement prepared on the connection's driver (dialect and positional placeholders) and
// kept prepared while its text and the connection's session stay the same, so a statement run
// once per report row is parsed once. Each run binds every :NAME occurrence from its parameter.
class PreparedStatement {
 public:
  // Binds and executes; throws the database's text.
  QSqlQuery& run(Connection& connection, const QStringList& lines, Params& params);
  // Lets go of the driver's statement (before its connection closes).
  void reset();

 private:
  std::optional<QSqlQuery> query_;
  QString text_;
  QString session_;
  QStringList occurrences_;
  QSet<QString> dates_;  // the date parameters the text was prepared for
};

// Prepares, binds and executes a statement once.
void runStatement(Connection& connection, const QStringList& lines, Params& params);

}  // namespace vrexa::data
