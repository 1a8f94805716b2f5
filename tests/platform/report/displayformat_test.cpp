/*
 * Checks how the report turns values into display text. A parameterized suite runs numbers through
 * formatNumber with several masks and locales. Separate tests cover date-times through
 * formatDateTime and formatValue, which picks the kind of mask from the variant it is given.
 * PrintTo names each number case by its value, mask and locale, so a failure says which case
 * broke.
 */
#include "platform/report/displayformat.h"

#include <gtest/gtest.h>

namespace vrexa::report {
namespace {

struct NumberCase {
  double value;
  const char* mask;
  QLocale::Language language;
  QLocale::Territory territory;
  const char* expected;
};

// gtest finds this overload by argument lookup and uses it to print a NumberCase in failure
// messages instead of a byte dump.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.value << " as " << c.mask << " in "
      << QLocale(c.language, c.territory).name().toStdString();
}

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, FormatsLikeTheMask) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(formatNumber(c.value, c.mask, QLocale(c.language, c.territory)),
            QString::fromUtf8(c.expected));
}

constexpr auto kPt = QLocale::Portuguese;
constexpr auto kBr = QLocale::Brazil;
constexpr auto kEn = QLocale::English;
constexpr auto kUs = QLocale::UnitedStates;

// The mask's ';' parts serve positive, negative and then zero values; the zero part ("zero")
// replaces the number entirely. Group and decimal separators come from the locale, not the mask:
// 1000 is "1.000" in pt_BR but "-1,000" style in en_US, and "#,0.00" turns 1234.5 into "1.234,50".
// Literal text such as "R$ " is kept around the number.
INSTANTIATE_TEST_SUITE_P(
    Masks, NumberFormat,
    ::testing::Values(
        NumberCase{0, "#,0;-#,0", kPt, kBr, "0"}, NumberCase{999, "#,0;-#,0", kPt, kBr, "999"},
        NumberCase{1000, "#,0;-#,0", kPt, kBr, "1.000"},
        NumberCase{-1234567, "#,0;-#,0", kPt, kBr, "-1.234.567"},
        NumberCase{1234567, "#,0;-#,0", kEn, kUs, "1,234,567"},
        NumberCase{-1000, "#,0;-#,0", kEn, kUs, "-1,000"},
        // whole-number masks round halves away from zero; -0.4 prints as 0
        NumberCase{2.5, "#,0;-#,0", kPt, kBr, "3"}, NumberCase{-2.5, "#,0;-#,0", kPt, kBr, "-3"},
        NumberCase{-0.4, "#,0;-#,0", kPt, kBr, "0"},
        NumberCase{1234.5, "#,0.00", kPt, kBr, "1.234,50"}, NumberCase{-7, "0", kPt, kBr, "-7"},
        NumberCase{0, "#,0;-#,0;zero", kPt, kBr, "zero"},
        NumberCase{5, "R$ #,0.00", kPt, kBr, "R$ 5,00"}));

TEST(DateFormat, DayMonthYearAndTimeTokens) {
  const QDateTime at(QDate(2026, 3, 7), QTime(14, 5, 9));
  EXPECT_EQ(formatDateTime(at, "dd/mm/yyyy"), "07/03/2026");
  EXPECT_EQ(formatDateTime(at, "dd/mm/yyyy hh:nn:ss"), "07/03/2026 14:05:09");
  EXPECT_EQ(formatDateTime(at, "hh:mm"), "14:05");  // mm after an hour is the minutes
  // A null QDateTime formats to an empty string, not to a mask with blanks.
  EXPECT_EQ(formatDateTime(QDateTime(), "dd/mm/yyyy"), "");
}

TEST(FormatValue, PicksTheMaskKindFromTheValue) {
  const QLocale br(kPt, kBr);
  EXPECT_EQ(formatValue(QDateTime(QDate(2026, 1, 2), QTime()), "dd/mm/yyyy", br), "02/01/2026");
  EXPECT_EQ(formatValue(12345.0, "#,0;-#,0", br), "12.345");
  EXPECT_EQ(formatValue(qint64(-12345), "#,0;-#,0", br), "-12.345");
  // A null variant or an empty mask yields a null QString, which is a different result from an
  // empty one.
  EXPECT_TRUE(formatValue(QVariant(), "#,0", br).isNull());
  EXPECT_TRUE(formatValue(12.0, "", br).isNull());
}

}  // namespace
}  // namespace vrexa::report
