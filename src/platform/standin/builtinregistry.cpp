#include "platform/standin/builtinregistry.h"

#include <QHash>
#include <array>

#include "platform/core/error.h"
#include "platform/standin/functions.h"
#include "platform/standin/sql/functiontable.h"
#include "platform/standin/sqlitehandle.h"

// The front end's function table says what each of Oracle's built-ins takes and gives; this
// registry says what computes it, by the SQLite name the table gives. Registration reads the
// table, so the counts of arguments live in one place.
namespace vrexa::standin::functions {

namespace {

// SQLite's own aggregates, which the table names as they are.
constexpr Implementation kSqliteOwn[] = {{"COUNT"}, {"SUM"}, {"MIN"}, {"MAX"}};

std::array<std::span<const Implementation>, 4> lists() {
  return {std::span<const Implementation>(kSqliteOwn), choiceImplementations(),
          formatImplementations(), functionImplementations()};
}

const QHash<QString, Implementation>& registry() {
  static const QHash<QString, Implementation> all = [] {
    QHash<QString, Implementation> out;
    for (auto list : lists())
      for (const Implementation& f : list) out.insert(QLatin1String(f.name), f);
    return out;
  }();
  return all;
}

bool isSqliteOwn(const Implementation& f) {
  return !f.scalar && !f.step;
}

void registerOne(sqlite3* db, const char* name, const sql::BuiltIn& b) {
  const auto it = registry().constFind(QLatin1String(name));
  // A table entry without its implementation (or of the other kind) is the stand-in's own
  // fault: no connection opens rather than one that fails on the first call.
  if (it == registry().constEnd() || (!isSqliteOwn(*it) && (it->step != nullptr) != b.aggregate))
    throw Error(QStringLiteral("Função interna do banco local sem implementação: %1")
                    .arg(QLatin1String(name)));
  if (isSqliteOwn(*it)) return;
  constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  const int last = b.maxArgs < 0 ? b.minArgs : b.maxArgs;
  for (int n = b.minArgs; n <= last; ++n)
    if (sqlite3_create_function_v2(db, name, b.maxArgs < 0 ? -1 : n, kPure, nullptr, it->scalar,
                                   it->step, it->final, nullptr) != SQLITE_OK)
      detail::throwSqlite(db);
}

}  // namespace

void registerBuiltIns(sqlite3* db) {
  for (const QString& oracleName : sql::builtInNames()) {
    const sql::BuiltIn& b = *sql::builtIn(oracleName);
    registerOne(db, b.sqlite, b);
    if (b.decimal) registerOne(db, b.decimal, b);
  }
}

QStringList implementedBuiltIns() {
  QStringList names;
  for (auto list : lists())
    for (const Implementation& f : list) names << QLatin1String(f.name);
  return names;
}

}  // namespace vrexa::standin::functions
