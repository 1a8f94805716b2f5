#include <gtest/gtest.h>

#include "platform/data/connectionparams.h"
#include "platform/data/fieldtypes.h"

using namespace vrexa::data;

namespace {

// The main connection's own rules: decimals become doubles, short whole numbers small integers,
// dates timestamps.
const std::vector<TypeMapRule> kRules = {
    {SourceType::FmtBCD, std::pair{0, 38}, std::pair{1, 38}, FieldType::Double},
    {SourceType::BCD, std::pair{0, 2}, std::pair{0, 0}, FieldType::SByte},
    {SourceType::BCD, std::pair{3, 4}, std::pair{0, 0}, FieldType::Int16},
    {SourceType::BCD, std::pair{5, 8}, std::pair{0, 0}, FieldType::Int32},
    {SourceType::DateTime, std::nullopt, std::nullopt, FieldType::DateTimeStamp},
};

struct MappingCase {
  const char* declared;
  FieldType expected;
};

class TypeMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(TypeMapping, DeclaredColumnArrivesAsRuleSays) {
  const auto& c = GetParam();
  EXPECT_EQ(mapFieldType(kRules, sourceColumnFromDeclared(QString::fromLatin1(c.declared))),
            c.expected)
      << c.declared;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TypeMapping,
    ::testing::Values(
        MappingCase{"NUMBER(12,2)", FieldType::Double},
        MappingCase{"NUMBER(38,38)", FieldType::Double},
        MappingCase{"NUMBER(2,0)", FieldType::SByte}, MappingCase{"NUMBER(1)", FieldType::SByte},
        MappingCase{"NUMBER(3,0)", FieldType::Int16}, MappingCase{"NUMBER(4,0)", FieldType::Int16},
        MappingCase{"NUMBER(5,0)", FieldType::Int32}, MappingCase{"NUMBER(6,0)", FieldType::Int32},
        MappingCase{"number(8, 0)", FieldType::Int32},
        // No rule: the layer's default type.
        MappingCase{"NUMBER(9,0)", FieldType::BCD}, MappingCase{"NUMBER(12,0)", FieldType::BCD},
        MappingCase{"NUMBER", FieldType::Double}, MappingCase{"DATE", FieldType::DateTimeStamp},
        MappingCase{"VARCHAR2(40)", FieldType::String}, MappingCase{"BLOB", FieldType::Blob}));

TEST(TypeMapping, WithoutRulesEveryColumnKeepsTheDefault) {
  EXPECT_EQ(mapFieldType({}, sourceColumnFromDeclared("NUMBER(12,2)")), FieldType::FmtBCD);
  EXPECT_EQ(mapFieldType({}, sourceColumnFromDeclared("NUMBER(2,0)")), FieldType::BCD);
  EXPECT_EQ(mapFieldType({}, sourceColumnFromDeclared("DATE")), FieldType::DateTime);
}

TEST(ConnectionParams, NamesMatchWithoutCaseAndKeepTheirPlace) {
  ConnectionParams p;
  p.setValue("Database", "a");
  p.setValue("User_Name", "u");
  p.setValue("DEFAULT COMPANY", "12");
  p.setValue("database", "b");
  EXPECT_EQ(p.value("DATABASE"), "b");
  EXPECT_EQ(p.items().first().first, "Database");
  EXPECT_EQ(p.value("default company"), "12");
  EXPECT_EQ(p.value("absent"), "");
  p.remove("Default Company");
  EXPECT_FALSE(p.contains("DEFAULT COMPANY"));
  EXPECT_EQ(p.items().size(), 2);
}

}  // namespace
