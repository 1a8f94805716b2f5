#include "platform/standin/statementtrace.h"

#include <QHash>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/standin/functions.h"
#include "platform/standin/settings.h"

namespace vrexa::standin::trace {

namespace {

struct Follow {
  functions::Session* session = nullptr;
  std::atomic<long long> statements{0};
  std::chrono::microseconds latency{0};
};

// Connections may live on other threads than the one that asks for a count. Both live as long
// as the process: a session may still end while the library's statics are being destroyed
// (a host that unloads the plug-in without releasing it first).
std::mutex& registryLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

QHash<sqlite3*, Follow*>& registry() {
  static auto* followed = new QHash<sqlite3*, Follow*>;
  return *followed;
}

int onStatement(unsigned type, void* context, void*, void* text) {
  auto* f = static_cast<Follow*>(context);
  // The stand-in's own reads, and the bodies of triggers (their text starts with "--"), belong to
  // the statement that caused them.
  if (type != SQLITE_TRACE_STMT || f->session->internal > 0) return 0;
  const char* sql = static_cast<const char*>(text);
  if (sql && sql[0] == '-' && sql[1] == '-') return 0;
  ++f->statements;
  if (f->latency.count() > 0) std::this_thread::sleep_for(f->latency);
  return 0;
}

}  // namespace

void install(sqlite3* db, functions::Session& session) {
  auto* f = new Follow;
  f->session = &session;
  const double ms = settings::read(db, settings::kStatementLatencyMs).toDouble();
  if (ms > 0) f->latency = std::chrono::microseconds(qRound64(ms * 1000));
  {
    const std::lock_guard<std::mutex> guard(registryLock());
    delete registry().take(db);
    registry().insert(db, f);
  }
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, f);
}

void remove(sqlite3* db) {
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  const std::lock_guard<std::mutex> guard(registryLock());
  delete registry().take(db);
}

long long statementsRun(sqlite3* db) {
  const std::lock_guard<std::mutex> guard(registryLock());
  const Follow* f = registry().value(db);
  return f ? f->statements.load() : 0;
}

}  // namespace vrexa::standin::trace
