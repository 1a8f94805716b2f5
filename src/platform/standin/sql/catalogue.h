#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/standin/sql/ast.h"

struct sqlite3;

// What the front end knows of the database: its tables and their columns with the declared
// types. Read once per schema change (SQLite counts them in its schema version).
namespace vrexa::standin::sql {

struct Catalogue {
  QHash<QString, std::vector<Column>> tables;  // by stored name, as SQLite holds it

  const std::vector<Column>* table(const QString& storedName) const;
};

// The schema version SQLite keeps; it changes with every CREATE, DROP or ALTER.
int schemaVersion(sqlite3* db);
std::shared_ptr<const Catalogue> readCatalogue(sqlite3* db);

}  // namespace vrexa::standin::sql
