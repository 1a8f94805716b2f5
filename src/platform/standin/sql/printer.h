#pragma once

#include <QString>

#include "platform/standin/sql/ast.h"

// The statement tree -> SQLite text. Every operator gets its parentheses, so Oracle's precedence
// holds; arithmetic that SQLite's own numbers would not give exactly goes through the stand-in's
// functions.
namespace vrexa::standin::sql {

QString print(const Statement& statement);
QString print(const Expr& expr);

}  // namespace vrexa::standin::sql
