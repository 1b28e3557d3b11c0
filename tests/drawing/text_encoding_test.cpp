// CP932 both ways, including the characters plain Shift-JIS tables get wrong.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kestrel
