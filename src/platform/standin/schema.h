#pragma once

#include <sqlite3.h>

#include <QString>
#include <QStringList>

// How the suite's objects are stored in the SQLite file.
namespace vrexa::standin::schema {

// The suite's schemas; a name qualified by one of them is a suite object.
const QStringList& schemaNames();

// "VREXA_PEC" + "LOTE_ABATE" -> "VREXA_PEC__LOTE_ABATE": SQLite has no schemas inside one
// file, so the schema becomes a prefix of the stored name.
QString storedName(const QString& schema, const QString& object);

// True for a stored suite table (guarded by the role).
bool isSuiteTable(const char* storedTable);
// True for the stand-in's own bookkeeping tables (users, grants, settings).
bool isInternalTable(const char* storedTable);

// Creates every table, index and the DUAL row on an empty database.
void create(sqlite3* db);

}  // namespace vrexa::standin::schema
