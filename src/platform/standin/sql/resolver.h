#pragma once

#include "platform/standin/sql/ast.h"

// Names and types: binds every column to the table it reads (the catalogue's tables, the inline
// views, the factored queries), gives every expression its type, and refuses what Oracle
// refuses on names, groups and types (ORA-00904, ORA-00918, ORA-00979, ORA-01790...).
namespace vrexa::standin::sql {

struct Catalogue;

// Without a catalogue every table's columns are unknown: names are then taken as written.
void resolve(Statement& statement, const Catalogue* catalogue);

}  // namespace vrexa::standin::sql
