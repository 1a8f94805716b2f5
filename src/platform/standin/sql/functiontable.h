#pragma once

#include <QString>
#include <QStringList>

#include "platform/standin/sql/ast.h"

// Oracle's built-ins the stand-in knows: what each takes, what type it gives and which SQLite
// function does it. The resolver binds names and counts against this table and types calls by
// it, the printer names the SQLite function from it, and the stand-in's connections register
// those functions for the counts of arguments it gives.
namespace vrexa::standin::sql {

struct BuiltIn {
  // How the type of a call follows from its arguments.
  enum class Result {
    Fixed,        // `kind`
    FirstArg,     // the first argument's (a text one: not known)
    FirstResult,  // the first of the values that may be the result (DECODE, NVL, NVL2)
    Common,       // the one kind of the values that may be the result
  };
  // When a numeric result is a whole number for certain.
  enum class Whole { Never, Always, WholeArgs };

  const char* sqlite;
  int minArgs;
  int maxArgs;  // -1: any number
  Result result;
  Kind kind = Kind::Unknown;  // for Result::Fixed
  Whole whole = Whole::Never;
  bool aggregate = false;
  bool sameKinds = false;  // Oracle converts none of its values: they must be of one type
  // FirstResult converts every argument to that type before comparing them (GREATEST), not
  // only the value given (DECODE).
  bool convertsArguments = false;
  // The stand-in's decimal function, when not all arguments are whole numbers.
  const char* decimal = nullptr;
};

// Null for a name Oracle's built-ins do not have here.
const BuiltIn* builtIn(const QString& oracleName);

bool isAggregateCall(const Expr& e);

// Every name of the table: the stand-in registers each function it names from it.
QStringList builtInNames();

}  // namespace vrexa::standin::sql
