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

// Connections may live on other threads than the one that asks for a count. A session may
// still end after the library's statics are gone (a host that unloads the plug-in without
// releasing it first): the registry then detaches what it still follows and says so through a
// flag that needs no destructor, so a later removal touches nothing that is gone.
struct Registry {
  std::mutex lock;
  QHash<sqlite3*, Follow*> followed;
  static inline bool gone = false;

  ~Registry() {
    for (auto it = followed.cbegin(); it != followed.cend(); ++it) {
      sqlite3_trace_v2(it.key(), 0, nullptr, nullptr);
      delete it.value();
    }
    gone = true;
  }
};

Registry& registry() {
  static Registry r;
  return r;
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
  if (Registry::gone) {
    delete f;
    return;
  }
  {
    const std::lock_guard<std::mutex> guard(registry().lock);
    delete registry().followed.take(db);
    registry().followed.insert(db, f);
  }
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, f);
}

void remove(sqlite3* db) {
  sqlite3_trace_v2(db, 0, nullptr, nullptr);
  if (Registry::gone) return;
  const std::lock_guard<std::mutex> guard(registry().lock);
  delete registry().followed.take(db);
}

long long statementsRun(sqlite3* db) {
  if (Registry::gone) return 0;
  const std::lock_guard<std::mutex> guard(registry().lock);
  const Follow* f = registry().followed.value(db);
  return f ? f->statements.load() : 0;
}

OwnStatements::OwnStatements(sqlite3* db) {
  if (Registry::gone) return;
  const std::lock_guard<std::mutex> guard(registry().lock);
  if (const Follow* f = registry().followed.value(db)) session_ = f->session;
  if (session_) ++session_->internal;
}

OwnStatements::~OwnStatements() {
  if (session_) --session_->internal;
}

}  // namespace vrexa::standin::trace
