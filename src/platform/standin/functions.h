#pragma once

#include <sqlite3.h>

#include <QSet>
#include <QString>

// The suite's database routines and Oracle's built-ins, as SQLite functions on one connection.
// Internal to the stand-in.
namespace vrexa::standin::functions {

// What one connection's session knows: who is logged in, the role, the company context.
struct Session {
  bool owner = false;
  QString user;  // upper case
  bool roleEnabled = false;
  double company = 0;
  QSet<double> grantedCompanies;
  int internal = 0;  // > 0 while the stand-in itself reads its bookkeeping tables
};

// One SQLite function: its name, its number of arguments and what computes it.
struct SqlFunction {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// Registers every function; the connection takes ownership of `session` and frees it when the
// functions are unregistered or the connection closes.
void registerSession(sqlite3* db, Session* session);
// Oracle's arithmetic, SUM and AVG, dates, text and format models (builtins.cpp); registers the
// two below as well.
void registerOracleBuiltIns(sqlite3* db);
// Oracle's functions on numbers, text and dates, LIKE, and VX_RAISE (oraclefunctions.cpp).
void registerOracleFunctions(sqlite3* db);
// Implicit conversion for comparisons and the declared types of stored values (storedtypes.cpp).
void registerStoredTypes(sqlite3* db);
// Removes the session's functions (and so frees the session).
void unregisterSession(sqlite3* db);

}  // namespace vrexa::standin::functions
