#pragma once

#include <QSqlDatabase>
#include <QTextStream>

#include "platform/standin/standin.h"

// Runs Oracle-dialect statements read as text, each ending with ";" (several may share a line),
// and prints what SELECTs return: a header line, then tab-separated rows.
class SqlRunner {
 public:
  SqlRunner(QSqlDatabase& db, QTextStream& out, QTextStream& err) : db_(db), out_(out), err_(err) {}

  // False after the first failing statement (its database text goes to `err`); the
  // statements before it stay done.
  bool run(const QString& script);

 private:
  bool runOne(const QString& statement);
  bool fail(const class QSqlError& error);
  void printRows(class QSqlQuery& query);

  QSqlDatabase& db_;
  QTextStream& out_;
  QTextStream& err_;
  vrexa::standin::Translator translate_;
};
