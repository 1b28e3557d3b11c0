// The composer lays a drawing out byte for byte where the JWC format puts each part.
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace kestrel {
namespace {

// Takes exactly n bytes, zeros included, so padding and terminators can be compared too. The range
// must lie inside b.
std::string slice(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t n) {
    return std::string(b.begin() + offset, b.begin() + offset + n);
}

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t offset) {
    // Reads the lowest byte first. The top byte is made unsigned before its shift, since a value
    // of 0x80 or more moved up 24 bits would not fit a signed int.
    return b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 |
           std::uint32_t(b[offset + 3]) << 24;
}

TEST(JwcComposer, EmptyShortDrawingIsHeaderAndNamesOnly) {
    const auto b = JwcComposer().bytes();
    // 2389 bytes of header, then 2304 of names: 256 layer names of 8 bytes and 16 group names of
    // 16.
    ASSERT_EQ(b.size(), 2389u + 2304u);
    EXPECT_EQ(slice(b, 0, 40), "jw_cad(c)data.......a...m...............");
    // Counts 0, fields 6-12 "0", paper code 3 in field 13.
    EXPECT_EQ(slice(b, 200, 24), "0,0,0,0,0,0,0,0,0,0,0,3,");
    // Group 0's scale as int16 1, then the first state byte of group 0.
    EXPECT_EQ(b[1797], 1);
    // High byte of the int16 scale. Sixteen scales of two bytes fill 1797 to 1828, which puts the
    // first state byte at 1829.
    EXPECT_EQ(b[1798], 0);
    EXPECT_EQ(b[1829], 1);
}

TEST(JwcComposer, LongVariantHasFloatScalesAndLaterElements) {
    const auto b = JwcComposer().variant(1).groupScale(0, 50).line(1, 2, 3, 4, 5, 6, 7).bytes();
    // Float scales take two bytes more for each of 16 groups, so the header grows by 32 to 2421. A
    // line takes 22 bytes: four floats, three attribute bytes and three more.
    ASSERT_EQ(b.size(), 2421u + 22u + 2304u);
    EXPECT_NE(slice(b, 20, 20), "a...m...............");
    EXPECT_EQ(u32At(b, 1797), 0x42480000u); // 50.0f
    EXPECT_EQ(u32At(b, 2421), 0x3F800000u); // x1 = 1.0f
    EXPECT_EQ(b[2421 + 16], 5);
    EXPECT_EQ(b[2421 + 17], 6);
    EXPECT_EQ(b[2421 + 18], 7);
}

TEST(JwcComposer, TextsAreLaidOutFromTheAreaBase) {
    const JwcComposer c =
        JwcComposer().text(0, 0, 10, 0, "abc", 2, 0x21, 0x10).text(0, 5, 10, 5, "de");
    const auto b = c.bytes();
    const std::size_t texts = 2389;
    EXPECT_EQ(u32At(b, texts + 16), 0x40000000u);
    // The second string starts 4 bytes after the base, behind "abc" and its terminating zero.
    EXPECT_EQ(u32At(b, texts + 24 + 16), 0x40000004u);
    EXPECT_EQ(b[texts + 20], 2);
    EXPECT_EQ(b[texts + 21], 0x21);
    EXPECT_EQ(b[texts + 22], 0x10);
    // The length is given because a plain literal would end at the first zero.
    EXPECT_EQ(slice(b, texts + 48, 7), std::string("abc\0de\0", 7));
    // Start and end of the string area: "abc" and "de" with their zeros take 4 + 3 = 7 bytes.
    EXPECT_EQ(slice(b, 600, 20), "4000:0000,4000:0007,");
    EXPECT_EQ(c.layout().points, texts + 48 + 7);
}

TEST(JwcComposer, PointsKeepLayerBeforePen) {
    const auto b =
        JwcComposer().point(1, 2, 0x28, 3).extraBytes(5, 0xEE).layerName(1, "AB").bytes();
    const std::size_t p = 2389;
    EXPECT_EQ(b[p + 8], 0x28);
    EXPECT_EQ(b[p + 9], 3);
    EXPECT_EQ(b[p + 12], 0xEE);
    // A point takes 12 bytes; the extra bytes sit between the last point and the names.
    ASSERT_EQ(b.size(), p + 12 + 5 + 2304);
    // Layer names are 8 bytes each, so layer 1 starts at 8, and a short name is filled up with
    // zeros.
    EXPECT_EQ(slice(b, b.size() - 2304 + 8, 8), std::string("AB\0\0\0\0\0\0", 8));
}

TEST(JwcComposer, OverriddenFieldsAndBlocksAreWrittenAsGiven) {
    const auto b =
        JwcComposer().line(0, 0, 1, 1).field(2, "7").field(3, "").headerBlock(1, "x y").bytes();
    // The given 7 wins over the real count of one line, and an empty field still keeps its comma.
    EXPECT_EQ(slice(b, 200, 7), "7,,0,0,");
    EXPECT_EQ(slice(b, 400, 5), "x y  ");
    // The block is filled with spaces up to its last byte; the next one starts at 600.
    EXPECT_EQ(b[599], ' ');
}

TEST(JwcComposer, WritesTheSameBytesToAFile) {
    const test::TempFolder dir("composer");
    const auto path = (dir / "drawing.jwc").string();
    const JwcComposer c = JwcComposer().line(0, 0, 100, 0).text(0, 0, 1, 0, "3000");
    ASSERT_TRUE(c.writeFile(path));
    // Binary mode keeps line-end bytes from being translated on platforms that do so, which would
    // spoil the comparison.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(read, c.bytes());
    // The replacement leaves nothing of its own beside the drawing.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"drawing.jwc"});
}

// Every section set to something other than its default comes back from the reader as composed.
class ComposerRoundTrip : public testing::TestWithParam<int> {};

TEST_P(ComposerRoundTrip, ReaderGetsBackEverySection) {
    const int v = GetParam();
    JwcComposer c;
    c.variant(v).freeText("60,0,10000,1600").paperCode(4).sheetWidth(297).field(40, "b40");
    c.setting(7, 1, 2, 3).textStyle(10, 5, 6, 7, 8).groupScale(9, 200).groupTrailer(0, 4);
    // allStates comes first so that the group and layer calls after it can replace single entries.
    c.allStates(2, 0).groupState(3, 0, 1).layerState(0x3A, 1, 1);
    const LineRecord line{-1.5f, 2, 3e6f, -4, 2, 11, 0xFE, {1, 2, 3}};
    const ArcRecord arc{1, 2, 3, -4, -5 << 16, 6, 359 << 16, 9, 10, 0x7F, {4, 5, 6}};
    const PointRecord point{-8, 9.25f, 0x2C, 7, {8, 9}};
    c.line(line).arc(arc).point(point).point(1, 2, 3, 4);
    c.text(1, 2, 3, 4, "\x8d\x82\x82\xb3", 9, 0x44, 0x30)
        .text(5, 6, 7, 8, "")
        .text(0, 0, 0, 0, "z");
    c.extraBytes("between").layerName(255, "12345678").groupName(0, "0123456789abcdef");

    auto t = std::make_unique<DrawingTables>();
    // 99 is neither variant, so a reader that sets nothing fails the assertion below.
    std::int16_t variant = 99;
    int overflow = 0;
    readJwcBytes(c.bytes(), *t, variant, overflow);
    ASSERT_EQ(variant, v);
    // The text has 15 characters; the sixteenth is the block's space filling.
    EXPECT_EQ(t->HeaderLines[1].substr(0, 16), "60,0,10000,1600 ");
    EXPECT_EQ(t->HeaderLines[13], "4");
    EXPECT_EQ(t->HeaderLines[32], "297");
    EXPECT_EQ(t->HeaderLines[40], "b40");
    EXPECT_EQ(t->SettingsTable[7].second, 2u);
    EXPECT_EQ(t->TextStyleTable[10].attr4, 8);
    EXPECT_FLOAT_EQ(t->GroupScale[9], 200);
    EXPECT_EQ(t->GroupTrailer[0], 4);
    EXPECT_EQ(t->stateA[0][0] + t->stateB[0][0], 2);
    EXPECT_EQ(t->stateA[3][0] + t->stateB[3][0], 1);
    // Entry 0 is the group itself, so layer 10 is found at 10 + 1 = 11.
    EXPECT_EQ(t->stateA[3][11] + t->stateB[3][11], 2); // layer A of group 3
    EXPECT_EQ(t->LineTable[0], line);
    EXPECT_EQ(t->ArcTable[0], arc);
    EXPECT_EQ(t->PointTable[0], point);
    EXPECT_EQ(t->PointTable[1], (PointRecord{1, 2, 3, 4, {}}));
    EXPECT_EQ(t->TextTable[0], (TextRecord{1, 2, 3, 4, 0x40000000, 9, 0x44, 0x30, 0}));
    EXPECT_EQ(t->TextStrings[0], "\x8d\x82\x82\xb3");
    EXPECT_EQ(t->TextStrings[1], "");
    EXPECT_EQ(t->TextStrings[2], "z");
    // The name fills all 8 bytes with no room for a terminator, so its last byte shows that it was
    // not cut short.
    EXPECT_EQ(t->LayerNames[255][7], '8');
    EXPECT_EQ(t->GroupNames[0][15], 'f');
    // These counters hold the last index, not the count: one line gives 0 and three texts give 2.
    EXPECT_EQ(t->LineLast, 0);
    EXPECT_EQ(t->TextLast, 2);
    EXPECT_EQ(t->PointLast, 1);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, ComposerRoundTrip, testing::Values(0, 1));

} // namespace
} // namespace kestrel
