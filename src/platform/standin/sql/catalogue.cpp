#include "platform/standin/sql/catalogue.h"

#include "platform/standin/sqlitehandle.h"
#include "platform/standin/statementtrace.h"

namespace vrexa::standin::sql {

const std::vector<Column>* Catalogue::table(const QString& storedName) const {
  auto it = tables.constFind(storedName);
  // If the exact text is not found, a name wrapped in double quotes is looked up again without
  // them. This lets the quoted "T" printed by the parser find table T.
  if (it == tables.constEnd() && storedName.startsWith(u'"') && storedName.endsWith(u'"'))
    it = tables.constFind(storedName.mid(1, storedName.size() - 2));
  // The pointer refers into the hash and is valid only while this Catalogue lives unchanged.
  return it == tables.constEnd() ? nullptr : &*it;
}

// The stand-in's own statements start with a comment line: whoever follows a connection's
// statements tells them from the client's by it, as it tells a trigger's body.
int schemaVersion(sqlite3* db) {
  const trace::OwnStatements own(db);
  detail::Statement q(db, QStringLiteral("-- stand-in catalogue\nPRAGMA schema_version"));
  return q.step() ? int(q.integer(0)) : -1;
}

std::shared_ptr<const Catalogue> readCatalogue(sqlite3* db) {
  const trace::OwnStatements own(db);
  auto c = std::make_shared<Catalogue>();
  detail::Statement q(db,
                      QStringLiteral("-- stand-in catalogue\n"
                                     "SELECT m.name, p.name, p.type, p.\"notnull\" OR p.pk > 0, "
                                     "p.dflt_value IS NOT NULL FROM sqlite_master m JOIN "
                                     "pragma_table_info(m.name) p WHERE m.type = 'table' "
                                     "ORDER BY m.name, p.cid"));
  // One row per column, ordered by table name and then cid, so each table's vector follows
  // declaration order.
  while (q.step()) {
    const QString declared = q.text(2);
    // A column is required when it is NOT NULL or part of the primary key. Column names are stored
    // unquoted, exactly as SQLite returns them.
    c->tables[q.text(0)].push_back(
        {Name{q.text(1), false}, fromDeclared(declared), q.integer(3) != 0, q.integer(4) != 0});
  }
  return c;
}

}  // namespace vrexa::standin::sql
