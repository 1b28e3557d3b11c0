// Full-width numbers turned half-width, in the drawing's Shift-JIS and in the edit boxes' UTF-8.
#include "drawing/full_width_numbers.h"
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct WidthCase {
    const char* name;
    const char* typed; // UTF-8
    const char* read;  // UTF-8
};

class FullWidthNumbers : public testing::TestWithParam<WidthCase> {};

TEST_P(FullWidthNumbers, ReadsAsTheHalfWidthTwinInUtf8) {
    EXPECT_EQ(halfWidthNumbersUtf8(GetParam().typed), GetParam().read);
}

TEST_P(FullWidthNumbers, ReadsAsTheHalfWidthTwinInShiftJis) {
    const std::string sjis = utf8ToSjis(GetParam().typed);
    ASSERT_FALSE(sjis.empty());
    EXPECT_EQ(sjisToUtf8(halfWidthNumbersSjis(sjis)), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullWidthNumbers,
    testing::Values(WidthCase{"wall", "０＋６０００", "0+6000"},
                    WidthCase{"negativeFraction", "－１２．５", "-12.5"},
                    WidthCase{"plusSign", "＋４５", "+45"},
                    WidthCase{"ideographicSpace", "　３０　＋　２０", " 30 + 20"},
                    WidthCase{"mixedWidths", "1２+3４", "12+34"},
                    WidthCase{"wordsKept", "高さ３０００ｍｍ", "高さ3000ｍｍ"},
                    WidthCase{"halfWidthKanaKept", "ｱ１", "ｱ1"},
                    WidthCase{"halfWidthUnchanged", "-1200+1200", "-1200+1200"}),
    [](const auto& info) { return std::string(info.param.name); });

// "≠" is 81 82 in Shift-JIS: read byte by byte, its trail byte and the "O" after it would
// look like the full-width "０" (82 4F).
TEST(FullWidthNumbersSjis, NeverStartsInsideADoubleByteCharacter) {
    const std::string sjis = "\x81\x82O";
    EXPECT_EQ(halfWidthNumbersSjis(sjis), sjis);
}

TEST(FullWidthNumbersSjis, KeepsALeadByteAtTheEnd) {
    EXPECT_EQ(halfWidthNumbersSjis("\x82\x4f\x82"), "0\x82");
}

TEST(FullWidthNumbersUtf8, TakesTheMathematicalMinusAsMinus) {
    EXPECT_EQ(halfWidthNumbersUtf8("\xe2\x88\x92"
                                   "5"),
              "-5");
}

TEST(FullWidthNumbersUtf8, CopiesBrokenSequencesByteForByte) {
    const std::string broken = "\xef\xbc"
                               "1\xef";
    EXPECT_EQ(halfWidthNumbersUtf8(broken), broken);
}

} // namespace
} // namespace kestrel
