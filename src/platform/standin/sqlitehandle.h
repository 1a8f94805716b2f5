#pragma once

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Internal helpers of the stand-in: the raw SQLite handle behind a QSQLITE connection and a
// small prepared-statement wrapper for the C API.
namespace vrexa::standin::detail {

// The sqlite3* of an open QSQLITE connection; throws vrexa::Error for any other connection.
sqlite3* handleOf(const QSqlDatabase& db);

// Throws vrexa::DatabaseError with the connection's last error text.
[[noreturn]] void throwSqlite(sqlite3* db);

// Runs statements without results; throws on failure.
void execAll(sqlite3* db, const char* sql);

class Statement {
 public:
  Statement(sqlite3* db, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const QVariant& value);  // 1-based; null QVariant binds NULL
  bool step();                                        // true while a row is available
  void run();                                         // steps to the end, then resets
  void reset();

  bool isNull(int column) const;
  qint64 integer(int column) const;
  double real(int column) const;
  QString text(int column) const;
  QByteArray blob(int column) const;
  QVariant value(int column) const;  // by the stored type; null QVariant for NULL

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace vrexa::standin::detail
