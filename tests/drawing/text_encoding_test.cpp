// CP932 both ways, including the characters plain Shift-JIS tables get wrong.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {
namespace {

TEST(TextEncoding, RoundTripsJapaneseAndTheBackslash) {
    const std::string utf8 = "高さ ①\\ ソ表";
    const std::string sjis = utf8ToSjis(utf8);
    // ソ (0x83 0x5C) and 表 (0x95 0x5C) carry a backslash as their second byte.
    EXPECT_NE(sjis.find("\x83\x5C"), std::string::npos);
    EXPECT_NE(sjis.find("\x95\x5C"), std::string::npos);
    EXPECT_EQ(sjisToUtf8(sjis), utf8);
}

TEST(TextEncoding, BadBytesBecomeReplacementsWithoutLosingTheRest) {
    EXPECT_EQ(sjisToUtf8("A\xFF"
                         "B"),
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_EQ(sjisToUtf8("A\x81"), "A\xEF\xBF\xBD");    // a lead byte cut off at the end
    EXPECT_EQ(utf8ToSjis("a\xF0\x9F\x98\x80z"), "a?z"); // no CP932 form
}

TEST(TextEncoding, CountsDoubleByteCharactersOnce) {
    EXPECT_EQ(sjisCharCount(utf8ToSjis("平面図A")), 4);
    EXPECT_EQ(sjisCharCount(""), 0);
    EXPECT_EQ(sjisCharCount("\x82"), 1);
}

// UTF-16 code units and the CP932 bytes they must become.
struct Utf16Case {
    const char* name;
    std::u16string units;
    std::string sjis;
};

class Utf16ToSjis : public testing::TestWithParam<Utf16Case> {};

std::vector<std::uint8_t> littleEndianBytes(const std::u16string& units) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t u : units) {
        bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

// Both forms, the string and the little-endian bytes appended to a text already there or put
// in place of one (shorter or longer than the result), one string alone or in a batch, give the
// same bytes.
TEST_P(Utf16ToSjis, BothFormsGiveTheSameBytes) {
    const Utf16Case& c = GetParam();
    EXPECT_EQ(utf16ToSjis(c.units), c.sjis);
    std::string appended = "前";
    appendUtf16leAsSjis(littleEndianBytes(c.units), appended);
    EXPECT_EQ(appended, "前" + c.sjis);
    for (const std::size_t before : {0, 1, 700}) {
        std::string replaced(before, 'x');
        assignUtf16leAsSjis(littleEndianBytes(c.units), replaced);
        EXPECT_EQ(replaced, c.sjis) << "in place of " << before << " bytes";
    }
    // In a batch, right after a string that ends halfway through a surrogate pair.
    const std::vector<std::uint8_t> cut = littleEndianBytes(u"\xD800");
    const std::vector<std::uint8_t> units = littleEndianBytes(c.units);
    std::string first = "x", second(700, 'x');
    const Utf16leString batch[] = {{cut, &first}, {units, &second}};
    assignUtf16leAsSjis(batch);
    EXPECT_EQ(first, SjisReplacement);
    EXPECT_EQ(second, c.sjis);
}

const std::string geta = SjisReplacement;

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToSjis,
    testing::Values(Utf16Case{"empty", u"", ""},
                    Utf16Case{"ascii_and_backslash", u"A1\\z", "A1\\z"},
                    Utf16Case{"kanji_and_kana", u"高さ3000", utf8ToSjis("高さ3000")},
                    Utf16Case{"half_width_kana", u"ｱｲ", "\xB1\xB2"},
                    Utf16Case{"surrogate_pair_is_one_mark", u"a\U0001F600b", "a" + geta + "b"},
                    Utf16Case{"lone_high_surrogate", std::u16string{u'\xD800', u'a'}, geta + "a"},
                    Utf16Case{"lone_low_surrogate", std::u16string{u'x', u'\xDC00'}, "x" + geta},
                    Utf16Case{"low_surrogate_first", std::u16string{u'\xDC00', u'b'}, geta + "b"},
                    Utf16Case{"no_cp932_form", u"\u0100", geta},
                    // Longer than the short strings a drawing is full of.
                    Utf16Case{"long", std::u16string(300, u'あ'), repeated(utf8ToSjis("あ"), 300)}),
    [](const testing::TestParamInfo<Utf16Case>& info) { return info.param.name; });

TEST(TextEncoding, AnOddLastByteOfUtf16IsLeftOut) {
    std::string out;
    const std::vector<std::uint8_t> bytes = {'A', 0, 'B'};
    appendUtf16leAsSjis(bytes, out);
    EXPECT_EQ(out, "A");
    assignUtf16leAsSjis(bytes, out);
    EXPECT_EQ(out, "A");
}

} // namespace
} // namespace kestrel
