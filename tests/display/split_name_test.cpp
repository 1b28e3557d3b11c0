// SPLITNAME: the display name is the part of the path after its last "/".
#include "display/buhin.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct NameCase {
    const char* name;
    const char* path;
    const char* expected;
};

class SplitName : public testing::TestWithParam<NameCase> {};

TEST_P(SplitName, TakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(SPLITNAME(GetParam().path), GetParam().expected) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitName,
    testing::Values(NameCase{"Folders", "/home/user/drawings/plan.jwc", "plan.jwc"},
                    NameCase{"MultiByteName", "/home/ユーザー/図面/立面図・パース.jwc",
                             "立面図・パース.jwc"},
                    NameCase{"FourByteCharacter", "/a/𠮷野家.jwc", "𠮷野家.jwc"},
                    // In CP932 the second byte of ソ and 表 is 0x5C; in UTF-8 nothing hides a "/".
                    NameCase{"BackslashIsPartOfTheName", "/d/ソ表\\x.jwc", "ソ表\\x.jwc"},
                    NameCase{"BareName", "plan.jwc", ""}, NameCase{"BareMultiByte", "図面.jwc", ""},
                    NameCase{"TrailingSeparator", "/home/user/", ""},
                    NameCase{"RootFile", "/plan.jwc", "plan.jwc"}, NameCase{"Empty", "", ""}),
    [](const auto& info) { return info.param.name; });

// Bytes that are no valid UTF-8 still leave the name intact and never cross the string's ends.
TEST(SplitNameBytes, StrayContinuationBytesStayInTheName) {
    EXPECT_EQ(SPLITNAME("/dir/\x80\x80x"), "\x80\x80x");
    EXPECT_EQ(SPLITNAME("\x80/\xbf"), "\xbf");
}

} // namespace
} // namespace kestrel
