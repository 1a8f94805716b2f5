#pragma once

struct sqlite3;

// Oracle's answers to a foreign key a statement would break. SQLite keeps the keys itself (with
// PRAGMA foreign_keys on, ON DELETE CASCADE and SET NULL included), but says only "FOREIGN KEY
// constraint failed", neither which key nor which side. Triggers of the connection (TEMP: the
// file keeps none) fail first with Oracle's ORA-02291, a row whose parent is missing, or
// ORA-02292, a parent that rows still refer to. Internal to the stand-in.
namespace vrexa::standin::foreignkeys {

// Makes the connection's triggers those of the keys its tables declare now; changes nothing
// when they already are.
void follow(sqlite3* db);

}  // namespace vrexa::standin::foreignkeys
