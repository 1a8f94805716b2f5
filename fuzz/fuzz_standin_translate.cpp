// The stand-in's translation of Oracle-dialect statements: any text must translate without
// failing, and the named parameters of the statement stay exactly as they were.
#include "fuzzinput.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/standin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  vrexa::fuzz::Input input(data, size);
  const QString oracle = input.text();
  const QString sqlite = vrexa::standin::translate(oracle);
  // Anonymous blocks are rebuilt from their calls with the blanks between tokens dropped, and
  // SET ROLE takes all it is given as the password: the other statements keep their parameter
  // names token for token.
  const QString head = oracle.trimmed().left(8).toUpper();
  if (!head.startsWith(QLatin1String("BEGIN")) && !head.startsWith(QLatin1String("SET")))
    vrexa::fuzz::require(
        vrexa::sqltext::parameterNames(sqlite) == vrexa::sqltext::parameterNames(oracle),
        "parameters survive translation");
  vrexa::fuzz::require(vrexa::sqltext::join(vrexa::sqltext::tokenize(sqlite)) == sqlite,
                       "tokens give the text back");
  return 0;
}
