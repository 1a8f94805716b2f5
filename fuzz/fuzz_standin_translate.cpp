// The stand-in's front end on Oracle-dialect statements: any text translates or is refused with
// a message, against the suite's own tables as well as against none, and the named parameters
// of a translated statement stay as they were (a ROWNUM bound moves to the end, as the LIMIT it
// becomes).
#include <sqlite3.h>

#include "fuzzinput.h"
#include "platform/core/error.h"
#include "platform/sqltext/sqltokens.h"
#include "platform/standin/schema.h"
#include "platform/standin/sql/catalogue.h"
#include "platform/standin/sql/frontend.h"

namespace {

// The suite's tables, read once from an in-memory database made as the stand-in makes its file.
const vrexa::standin::sql::Catalogue& suiteCatalogue() {
  static const std::shared_ptr<const vrexa::standin::sql::Catalogue> catalogue = [] {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    vrexa::standin::schema::create(db);
    auto c = vrexa::standin::sql::readCatalogue(db);
    sqlite3_close(db);
    return c;
  }();
  return *catalogue;
}

void check(const QString& oracle, const vrexa::standin::sql::Catalogue* catalogue) {
  QString sqlite;
  try {
    sqlite = vrexa::standin::sql::translate(oracle, catalogue);
  } catch (const vrexa::Error& e) {
    vrexa::fuzz::require(!e.message().isEmpty(), "a refusal says why");
    return;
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  vrexa::fuzz::Input input(data, size);
  const QString oracle = input.text();
  check(oracle, nullptr);
  check(oracle, &suiteCatalogue());
  return 0;
}
