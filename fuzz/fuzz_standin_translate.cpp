// The stand-in's translation of Oracle-dialect statements: any text translates or is refused
// with a message, and the named parameters of a translated statement stay as they were (a
// ROWNUM bound moves to the end, as the LIMIT it becomes).
#include "fuzzinput.h"
#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/standin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  vrexa::fuzz::Input input(data, size);
  const QString oracle = input.text();
  QString sqlite;
  try {
    sqlite = vrexa::standin::translate(oracle);
  } catch (const vrexa::Error& e) {
    vrexa::fuzz::require(!e.message().isEmpty(), "a refusal says why");
    return 0;
  }
  // SET ROLE takes all it is given as the password: every other statement keeps its parameter
  // names, anonymous blocks included.
  if (!oracle.trimmed().left(3).toUpper().startsWith(QLatin1String("SET"))) {
    QStringList before = vrexa::sqltext::parameterNames(oracle);
    QStringList after = vrexa::sqltext::parameterNames(sqlite);
    before.sort();
    after.sort();
    vrexa::fuzz::require(before == after, "parameters survive translation");
  }
  vrexa::fuzz::require(vrexa::sqltext::join(vrexa::sqltext::tokenize(sqlite)) == sqlite,
                       "tokens give the text back");
  return 0;
}
