// The leading-number rule every text, header field and edit box goes through.
#include "drawing/leading_number.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// Runs a table of C strings through parseLeadingNumber and leadingNumber and checks that both
// agree on the number at the start. A row holds the text, whether a number is found and the value
// expected; one test body serves every row, and the row's name becomes the test's name.
struct NumberCase {
    const char* name;
    const char* text;
    bool found;
    float value;
};

class LeadingNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStart) {
    const auto& c = GetParam();
    // Starts at a value no row expects, so a failed parse must itself write 0: for "abc" an
    // untouched -99 would fail the check below.
    float value = -99;
    EXPECT_EQ(parseLeadingNumber(c.text, value), c.found) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
    // This form has no found flag, so "abc" and a real "0" both give 0.
    EXPECT_FLOAT_EQ(leadingNumber(c.text), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumber,
    testing::Values(
        NumberCase{"Plain", "3000", true, 3000},
        NumberCase{"BlanksAndTrailingText", "  \t12abc", true, 12},
        NumberCase{"Negative", "-5", true, -5}, NumberCase{"PlusSign", "+2400", true, 2400},
        NumberCase{"StopsAtPlus", "0+2400", true, 0}, NumberCase{"Fraction", "12.5mm", true, 12.5f},
        NumberCase{"FractionOnly", ".5", true, 0.5f}, NumberCase{"NoExponent", "1e5", true, 1},
        NumberCase{"Empty", "", false, 0}, NumberCase{"Letters", "abc", false, 0},
        NumberCase{"SignAlone", "-", false, 0}, NumberCase{"BlankAfterSign", "- 5", false, 0},
        NumberCase{"FullWidthDigit", "\x82\x50", false, 0},
        // Too large for single precision: no number, never infinity.
        NumberCase{"TooLarge", "9999999999999999999999999999999999999999999", false, 0}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
