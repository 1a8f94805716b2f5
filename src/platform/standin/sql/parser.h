#pragma once

#include <QString>

#include "platform/standin/sql/ast.h"

// Oracle statement text -> the statement tree. What the parser does not know is refused by
// name ("Construção não suportada pelo banco de dados local: ..."); Oracle's own syntax errors
// are Oracle's ORA- texts.
namespace vrexa::standin::sql {

Statement parse(const QString& oracleSql);

[[noreturn]] void refuse(const QString& construct);

// Oracle's reserved words and the names SQLite gives a meaning of its own.
bool isReserved(const QString& upperWord);

}  // namespace vrexa::standin::sql

namespace vrexa::standin::sql {

// The suite's routines as stored (the qualified name joined by "__").
struct Routine {
  int args;
  Kind result;
};
const Routine* suiteRoutine(const QString& storedName);

}  // namespace vrexa::standin::sql
