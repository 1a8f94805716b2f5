#pragma once

#include <sqlite3.h>

namespace vrexa::standin::functions {
struct Session;
}

// Follows the statements a session's client runs on one connection: counts them, and makes each
// wait the latency the database's settings ask for, so a run on the embedded file shows what the
// same statements cost across a network. Internal to the stand-in.
namespace vrexa::standin::trace {

// Reads the latency setting and starts following `db`'s statements for `session`.
void install(sqlite3* db, functions::Session& session);
// Stops following `db` (before its session is freed).
void remove(sqlite3* db);
// Statements the client has run on `db` since its session began; 0 when not followed.
long long statementsRun(sqlite3* db);

// While alive, what the stand-in runs on `db` for itself (reading its catalogue) is neither the
// client's statement nor checked against the client's rights.
class OwnStatements {
 public:
  explicit OwnStatements(sqlite3* db);
  ~OwnStatements();
  OwnStatements(const OwnStatements&) = delete;
  OwnStatements& operator=(const OwnStatements&) = delete;

 private:
  functions::Session* session_ = nullptr;
};

}  // namespace vrexa::standin::trace
