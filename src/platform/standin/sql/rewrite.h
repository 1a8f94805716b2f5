#pragma once

#include "platform/standin/sql/ast.h"

// Oracle's meaning in SQLite's terms, on the resolved tree: a ROWNUM bound becomes the block's
// LIMIT (cut before the rows are sorted or combined), the old outer-join operator (+) becomes
// LEFT JOIN, a text compared with a number is read as a number, a CHAR compares blank-padded, a
// scalar subquery checks it gives one row, and a value stored in a declared column goes through
// that column's checks.
namespace vrexa::standin::sql {

struct Catalogue;

void rewrite(Statement& statement, const Catalogue* catalogue);

}  // namespace vrexa::standin::sql
