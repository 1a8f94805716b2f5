#pragma once

#include <sqlite3.h>

#include <QSet>
#include <QString>
#include <span>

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

// What computes one of Oracle's built-ins, under the SQLite name the front end's function table
// gives it: a scalar function, or an aggregate's step and final. The table says how many
// arguments each takes; registerBuiltIns registers it for those counts.
struct Implementation {
  const char* name;
  void (*scalar)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  void (*step)(sqlite3_context*, int, sqlite3_value**) = nullptr;
  void (*final)(sqlite3_context*) = nullptr;
};

// The implementations each source file holds; one registry (builtinregistry.cpp) joins them.
std::span<const Implementation> choiceImplementations();    // functions.cpp
std::span<const Implementation> formatImplementations();    // builtins.cpp
std::span<const Implementation> functionImplementations();  // oraclefunctions.cpp

// Registers every function; the connection takes ownership of `session` and frees it when the
// functions are unregistered or the connection closes.
void registerSession(sqlite3* db, Session* session);
// Oracle's arithmetic and the stand-in's helpers (builtins.cpp); registers the three below as
// well.
void registerOracleBuiltIns(sqlite3* db);
// LIKE, EXTRACT and VX_RAISE (oraclefunctions.cpp).
void registerOracleFunctions(sqlite3* db);
// Each built-in of the function table, for each number of arguments it takes there
// (builtinregistry.cpp).
void registerBuiltIns(sqlite3* db);
// Implicit conversion for comparisons and the declared types of stored values (storedtypes.cpp).
void registerStoredTypes(sqlite3* db);
// Removes the session's functions (and so frees the session).
void unregisterSession(sqlite3* db);

}  // namespace vrexa::standin::functions
