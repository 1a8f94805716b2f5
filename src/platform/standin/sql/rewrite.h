#pragma once

#include "platform/standin/sql/ast.h"

// Oracle's meaning in SQLite's terms, on the resolved tree: a ROWNUM bound becomes the block's
// LIMIT (cut before the rows are sorted or combined; over one table, before they are grouped,
// in a view of their own; a sort by a value not selected carries it out of the cut), the old
// outer-join operator (+) becomes LEFT JOIN, a text compared with a number is read as a number,
// a CHAR compares blank-padded, a literal longer than a double compares digit by digit and
// shows as written, a scalar subquery checks it gives one row, and a value stored in a declared
// column goes through that column's checks (a column never NULL on every row written, left out
// of an INSERT's list too).
namespace vrexa::standin::sql {

struct Catalogue;

void rewrite(Statement& statement, const Catalogue* catalogue);

}  // namespace vrexa::standin::sql
