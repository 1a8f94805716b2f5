#pragma once

#include <QString>

// The whole front end in one call: parse, resolve against `catalogue` (none: names as written),
// rewrite, print. A role statement becomes the call that checks its password.
namespace vrexa::standin::sql {

struct Catalogue;

QString translate(const QString& oracleSql, const Catalogue* catalogue);

}  // namespace vrexa::standin::sql
