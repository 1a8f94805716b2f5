/*
 * Holds one static map from upper-case Oracle function names to BuiltIn records, filled through
 * four small constructor helpers. builtIn and isAggregateCall read it by exact key. builtInNames
 * gives every key so that each named SQLite function can be registered. Callers must pass
 * upper-case names, which the parser produces for every call.
 */
#include "platform/standin/sql/functiontable.h"

#include <QHash>

namespace vrexa::standin::sql {

namespace {

using R = BuiltIn::Result;
using W = BuiltIn::Whole;

BuiltIn fixed(const char* sqlite, int minArgs, int maxArgs, Kind kind, W whole = W::Never) {
  // Result::Fixed takes its kind from the entry itself; whole defaults to Never.
  return {sqlite, minArgs, maxArgs, R::Fixed, kind, whole};
}

BuiltIn typed(const char* sqlite, int minArgs, int maxArgs, R result, bool sameKinds = false) {
  // kind stays Unknown because the call's type comes from its arguments. sameKinds marks functions
  // whose result values must share one type.
  BuiltIn b{sqlite, minArgs, maxArgs, result};
  b.sameKinds = sameKinds;
  return b;
}

BuiltIn comparing(const char* sqlite) {
  // Accepts one argument up to any number (-1). The result follows the first value, and every
  // argument is converted to that type before comparing.
  BuiltIn b{sqlite, 1, -1, R::FirstResult};
  b.convertsArguments = true;
  return b;
}

BuiltIn aggregate(BuiltIn b, const char* decimal = nullptr) {
  b.aggregate = true;
  // decimal names the function used instead of the plain SQLite one when not all arguments are
  // whole numbers. Only SUM sets it.
  b.decimal = decimal;
  return b;
}

const QHash<QString, BuiltIn>& table() {
  static const QHash<QString, BuiltIn> functions{
      {"COUNT", aggregate(fixed("COUNT", 1, 1, Kind::Number, W::Always))},
      // Sums of whole numbers are exact in SQLite's integers; others need decimal arithmetic.
      {"SUM", aggregate(fixed("SUM", 1, 1, Kind::Number, W::WholeArgs), "VX_SUM")},
      {"AVG", aggregate(fixed("VX_AVG", 1, 1, Kind::Number))},
      {"MIN", aggregate(typed("MIN", 1, 1, R::FirstArg))},
      {"MAX", aggregate(typed("MAX", 1, 1, R::FirstArg))},
      {"NVL", typed("NVL", 2, 2, R::FirstResult)},
      {"NVL2", typed("NVL2", 3, 3, R::FirstResult)},
      {"DECODE", typed("DECODE", 3, -1, R::FirstResult)},
      {"COALESCE", typed("VX_COALESCE", 2, -1, R::Common, true)},
      {"NULLIF", typed("VX_NULLIF", 2, 2, R::Common, true)},
      {"GREATEST", comparing("VX_GREATEST")},
      {"LEAST", comparing("VX_LEAST")},
      {"TRUNC", typed("VX_TRUNC", 1, 2, R::FirstArg)},
      {"ROUND", typed("VX_ROUND", 1, 2, R::FirstArg)},
      {"SUBSTR", fixed("VX_SUBSTR", 2, 3, Kind::Text)},
      {"INSTR", fixed("VX_INSTR", 2, 4, Kind::Number, W::Always)},
      {"LPAD", fixed("VX_LPAD", 2, 3, Kind::Text)},
      {"RPAD", fixed("VX_RPAD", 2, 3, Kind::Text)},
      {"UPPER", fixed("VX_UPPER", 1, 1, Kind::Text)},
      {"LOWER", fixed("VX_LOWER", 1, 1, Kind::Text)},
      {"TRIM", fixed("TRIM", 1, 1, Kind::Text)},
      {"MOD", fixed("VX_MOD", 2, 2, Kind::Number, W::WholeArgs)},
      {"TO_CHAR", fixed("VX_TO_CHAR", 1, 2, Kind::Text)},
      {"TO_DATE", fixed("VX_TO_DATE", 1, 2, Kind::Date)},
      {"TO_NUMBER", fixed("VX_TO_NUMBER", 1, 2, Kind::Number)},
      {"ABS", fixed("VX_ABS", 1, 1, Kind::Number, W::WholeArgs)},
      {"SIGN", fixed("VX_SIGN", 1, 1, Kind::Number, W::Always)},
      {"CEIL", fixed("VX_CEIL", 1, 1, Kind::Number, W::Always)},
      {"FLOOR", fixed("VX_FLOOR", 1, 1, Kind::Number, W::Always)},
      {"LENGTH", fixed("VX_LENGTH", 1, 1, Kind::Number, W::Always)},
      {"REPLACE", fixed("VX_REPLACE", 2, 3, Kind::Text)},
      {"LTRIM", fixed("VX_LTRIM", 1, 2, Kind::Text)},
      {"RTRIM", fixed("VX_RTRIM", 1, 2, Kind::Text)},
      {"CONCAT", fixed("VX_CONCAT", 2, 2, Kind::Text)},
      {"ADD_MONTHS", fixed("VX_ADD_MONTHS", 2, 2, Kind::Date)},
      {"LAST_DAY", fixed("VX_LAST_DAY", 1, 1, Kind::Date)},
      {"MONTHS_BETWEEN", fixed("VX_MONTHS_BETWEEN", 2, 2, Kind::Number)}};
  return functions;
}

}  // namespace

const BuiltIn* builtIn(const QString& name) {
  const auto it = table().constFind(name);
  // The pointer refers into the static map and stays valid for the life of the program. Unknown
  // names give null.
  return it == table().constEnd() ? nullptr : &*it;
}

QStringList builtInNames() {
  // QHash returns its keys in no set order.
  return table().keys();
}

bool isAggregateCall(const Expr& e) {
  if (e.op != Expr::Op::Call) return false;
  // Names that are not Call nodes, or not in the table, are not aggregates.
  const BuiltIn* f = builtIn(e.text);
  return f && f->aggregate;
}

}  // namespace vrexa::standin::sql
