/*
 * Checks the default mapping from a declared column type to a field type when no rules are given,
 * and the connection parameters' lookup, which ignores case and keeps the order of names.
 */
#include <gtest/gtest.h>

#include "platform/data/connectionparams.h"
#include "platform/data/fieldtypes.h"

using namespace vrexa::data;

namespace {

TEST(TypeMapping, WithoutRulesEveryColumnKeepsTheDefault) {
  // Without rules, a NUMBER with a scale stays FmtBCD, a small integer NUMBER stays BCD and DATE
  // stays DateTime.
  EXPECT_EQ(mapFieldType({}, sourceColumnFromDeclared("NUMBER(12,2)")), FieldType::FmtBCD);
  EXPECT_EQ(mapFieldType({}, sourceColumnFromDeclared("NUMBER(2,0)")), FieldType::BCD);
  EXPECT_EQ(mapFieldType({}, sourceColumnFromDeclared("DATE")), FieldType::DateTime);
}

TEST(ConnectionParams, NamesMatchWithoutCaseAndKeepTheirPlace) {
  ConnectionParams p;
  p.setValue("Database", "a");
  p.setValue("User_Name", "u");
  p.setValue("DEFAULT COMPANY", "12");
  // The name is already present in another case, so its value is replaced while the first spelling
  // and place are kept.
  p.setValue("database", "b");
  EXPECT_EQ(p.value("DATABASE"), "b");
  EXPECT_EQ(p.items().first().first, "Database");
  EXPECT_EQ(p.value("default company"), "12");
  EXPECT_EQ(p.value("absent"), "");
  p.remove("Default Company");
  EXPECT_FALSE(p.contains("DEFAULT COMPANY"));
  // Two of the three names remain, since "database" replaced a value rather than adding a name.
  EXPECT_EQ(p.items().size(), 2);
}

}  // namespace
