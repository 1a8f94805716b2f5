#pragma once

#include <sqlite3.h>

#include <QVariant>

// The stand-in's own settings (clock offset, role password hash, statement latency), kept in its
// bookkeeping table. Internal to the stand-in.
namespace vrexa::standin::settings {

inline constexpr const char* kClockOffsetHours = "CLOCK_OFFSET_HOURS";
inline constexpr const char* kStatementLatencyMs = "STATEMENT_LATENCY_MS";
inline constexpr const char* kRoleSalt = "ROLE_VREXA_USER_SALT";
inline constexpr const char* kRoleKey = "ROLE_VREXA_USER_KEY";
inline constexpr const char* kRoleIterations = "ROLE_VREXA_USER_ITERATIONS";

QVariant read(sqlite3* db, const char* key);  // null QVariant when unset
void write(sqlite3* db, const char* key, const QVariant& value);

}  // namespace vrexa::standin::settings
