// The leading-number rule every text, header field and edit box goes through.
#include "drawing/leading_number.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct NumberCase {
    const char* text;
    bool found;
    float value;
};

class LeadingNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStart) {
    const auto& c = GetParam();
    float value = -99;
    EXPECT_EQ(parseLeadingNumber(c.text, value), c.found) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
    EXPECT_FLOAT_EQ(leadingNumber(c.text), c.value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumber,
    testing::Values(NumberCase{"3000", true, 3000}, NumberCase{"  \t12abc", true, 12},
                    NumberCase{"-5", true, -5}, NumberCase{"+2400", true, 2400},
                    NumberCase{"0+2400", true, 0}, NumberCase{"12.5mm", true, 12.5f},
                    NumberCase{".5", true, 0.5f}, NumberCase{"1e5", true, 1},
                    NumberCase{"", false, 0}, NumberCase{"abc", false, 0},
                    NumberCase{"-", false, 0}, NumberCase{"- 5", false, 0},
                    NumberCase{"\x82\x50", false, 0},
                    // Too large for single precision: no number, never infinity.
                    NumberCase{"9999999999999999999999999999999999999999999", false, 0}));

} // namespace
} // namespace kestrel
