// Reading JWW drawings: version gates, string forms, counts, every class, blocks, indices,
// prefixes, settings texts, capacities and the mapping onto the tables.
#include "drawing/drawing_reader.h"
#include "drawing/jww_composer.h"
#include "drawing/jww_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr double Pi = std::numbers::pi;
// The centre of an A3 sheet, where JWW's origin lies in table coordinates.
constexpr float Cx = 210, Cy = 148.5f;
// Stands in the Last fields before a read. It is neither -1, which an empty table gets, nor an
// index these tests expect, so finding it afterwards shows that the reader left the field alone.
constexpr int Untouched = 77;

// Group and layer end up packed in one table byte, group in the high four bits: on(2, 8) is
// expected back as 0x28.
JwwAttributes on(int group, int layer, std::uint16_t colour = 1, std::uint8_t type = 1) {
    JwwAttributes a;
    a.group = static_cast<std::uint16_t>(group), a.layer = static_cast<std::uint16_t>(layer);
    a.colour = colour, a.lineType = type;
    return a;
}

// Each test gets new tables, but a test that reads twice reuses them, so whatever a later read
// leaves alone still holds the earlier result.
class JwwReader : public testing::Test {
  protected:
    // Runs once per test, ahead of the first read. A test that wants the marks again for a second
    // read has to set them itself.
    void SetUp() override { t->LineLast = t->ArcLast = t->TextLast = t->PointLast = Untouched; }
    void read(const Bytes& b) {
        // Both results are reset so that an earlier read in the same test cannot satisfy a check.
        // 99 is neither 1, a drawing read, nor -1, a refusal.
        variant = 99, overflow = 0;
        readDrawingBytes(b, *t, variant, overflow);
    }
    void read(const JwwComposer& c) { read(c.bytes()); }
    LineRecord line(int i) const { return t->LineTable[i]; }

    std::unique_ptr<DrawingTables> t = std::make_unique<DrawingTables>();
    std::int16_t variant = 99;
    int overflow = 0;
};

// One drawing with every entity class, readable in any version and string form.
JwwComposer everyClass(std::uint32_t version, bool unicode) {
    // The order matters to the checks by index: the plain line comes first, then the dimension's
    // lines, then the line of block 7, which appears through its reference at (100, 0). The solid
    // adds nothing to the tables.
    return JwwComposer()
        .version(version)
        .unicodeStrings(unicode)
        .groupScale(0, 100)
        .groupScale(15, 0.5)
        .layerName(2, 8, "立面右")
        .groupName(2, "立面")
        .line(-10, -20, 30, 40, on(2, 8, 3, 2))
        .arc(5, 6, 7, 0, Pi / 2, 0, 1, false, on(0, 1, 4))
        .point(1, 2, on(2, 0, 5))
        .text(0, 0, 12, 0, "壁3000", 2, on(0, 0, 2))
        .solid(0, 0, 1, 0, 1, 1, 0, 1, on(0, 0, 10))
        .dimension(0, 50, 100, 50, "100", on(1, 2))
        .blockReference(100, 0, 1, 1, 0, 7, on(0, 0))
        .beginBlock(7, "窓@@SfigorgFlag@@3")
        .line(0, 0, 1, 0, on(3, 3))
        .endBlock();
}

struct VersionCase {
    std::uint32_t version;
    bool unicode;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure
// message, so it has to stay in the namespace of the type.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.version << (c.unicode ? " UTF-16" : " CP932");
}

class JwwVersions : public JwwReader, public testing::WithParamInterface<VersionCase> {};

TEST_P(JwwVersions, EveryClassLandsInTheTables) {
    const auto [version, unicode] = GetParam();
    read(everyClass(version, unicode));
    // An assertion that stops the test, because the checks below index tables that a refused read
    // would not have filled. The reader's own reason goes into the failure.
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    EXPECT_EQ(t->Format, DrawingFormat::Jww);
    EXPECT_EQ(t->FormatVersion, version);
    // Own line, the dimension line, its extension lines from 420 on, the block's line.
    const int extension = version >= 420 ? 2 : 0;
    // Last is the index of the last record, not a count. From version 420 on it is 4 for five
    // lines, before that 2 for three.
    ASSERT_EQ(t->LineLast, 2 + extension);
    // The table keeps the line type before the colour, the reverse of on(): colour 3 and type 2
    // come back as 2, 3.
    EXPECT_EQ(line(0), (LineRecord{Cx - 10, Cy - 20, Cx + 30, Cy + 40, 2, 3, 0x28, {}}));
    EXPECT_EQ(line(1), (LineRecord{Cx, Cy + 50, Cx + 100, Cy + 50, 1, 1, 0x12, {}}));
    if (extension) {
        // The first extension line starts at the dimension line's left end and runs 5 down, from
        // Cy + 50 to Cy + 45, on the dimension's own layer.
        EXPECT_EQ(line(2), (LineRecord{Cx, Cy + 50, Cx, Cy + 45, 1, 1, 0x12, {}}));
    }
    // The reference lies on group 0, layer 0, but the block's line keeps its own group 3, layer 3.
    // Only its coordinates move, by 100.
    EXPECT_EQ(line(2 + extension), (LineRecord{Cx + 100, Cy, Cx + 101, Cy, 1, 1, 0x33, {}}));
    ASSERT_EQ(t->ArcLast, 0);
    // Angles in the table are degrees times 65536, so a sweep of Pi / 2 ends at 90 << 16, and
    // flatness is in ten-thousandths, so 1 becomes 10000.
    EXPECT_EQ(t->ArcTable[0],
              (ArcRecord{Cx + 5, Cy + 6, 7, 10000, 0, 90 << 16, 0, 1, 4, 0x01, {}}));
    ASSERT_EQ(t->PointLast, 0);
    EXPECT_EQ(t->PointTable[0], (PointRecord{Cx + 1, Cy + 2, 0x20, 5, {}}));
    ASSERT_EQ(t->TextLast, 1); // the text and the dimension's value
    // The literal is split after \xc7 because a hex escape takes every hex digit that follows and
    // would swallow the 3000.
    EXPECT_EQ(t->TextStrings[0], "\x95\xc7"
                                 "3000");
    EXPECT_EQ(t->TextTable[0].style, 2);
    EXPECT_EQ(t->TextStrings[1], "100");
    // The dimension's value becomes an ordinary text record on the dimension's layer, 0x12.
    EXPECT_EQ(t->TextTable[1].layer, 0x12);
    EXPECT_FLOAT_EQ(t->GroupScale[0], 100);
    EXPECT_FLOAT_EQ(t->GroupScale[15], 0.5f);
    EXPECT_EQ(t->HeaderLines[13], "3");
    // This is the width of the A3 sheet, twice Cx, and has nothing to do with version 420. It is
    // the same for all versions tried here.
    EXPECT_EQ(t->HeaderLines[32], "420");
    // The header lines hold the counts as decimal text, here one more than LineLast.
    EXPECT_EQ(t->HeaderLines[2], std::to_string(3 + extension));
    // Layer names are eight bytes of CP932. Three characters of two bytes fill six, and the rest
    // must be zero for the arrays to compare equal.
    const std::array<std::uint8_t, 8> name = {0x97, 0xa7, 0x96, 0xca, 0x89, 0x45, 0, 0}; // 立面右
    EXPECT_EQ(t->LayerNames[0x28], name);
}

// The numbers sit in pairs on both sides of a change: 299 and 300, 350 and 351, 419 and 420. 230
// and 700 are the ends of the accepted range, and UTF-16 strings are tried at 600 and 700.
INSTANTIATE_TEST_SUITE_P(Gates, JwwVersions,
                         testing::Values(VersionCase{230, false}, VersionCase{299, false},
                                         VersionCase{300, false}, VersionCase{350, false},
                                         VersionCase{351, false}, VersionCase{419, false},
                                         VersionCase{420, false}, VersionCase{600, false},
                                         VersionCase{600, true}, VersionCase{700, false},
                                         VersionCase{700, true}));

TEST_F(JwwReader, VersionsOutsideTheKnownRangeAreRefusedWithTheirNumber) {
    // 229 and 701 lie directly outside the accepted 230 to 700, so a bound that is off by one
    // shows up here.
    for (std::uint32_t v : {0u, 229u, 701u, 800u}) {
        read(JwwComposer().version(v).line(0, 0, 1, 1));
        EXPECT_EQ(variant, -1) << v;
        EXPECT_NE(t->ReadProblem.find(std::to_string(v)), std::string::npos) << t->ReadProblem;
    }
}

TEST_F(JwwReader, AFileIsToldByItsFirstBytesNotItsName) {
    read(JwwComposer().signature("JwwDatA.").line(0, 0, 1, 1));
    EXPECT_EQ(variant, -1);
    EXPECT_EQ(t->Format, DrawingFormat::Jwc);
    // A different signature is no JWW fault: the drawing counts as the other format, and no JWW
    // reason is given although the variant is -1.
    EXPECT_TRUE(t->ReadProblem.empty());
}

// Strings that CP932 cannot hold get the geta mark, one per character, pairs included.
TEST_F(JwwReader, Utf16TextsBecomeShiftJisWithAMarkForWhatItCannotHold) {
    // The emoji is two UTF-16 units but one character, so it must give a single mark, 0x81AC, as
    // U+0100 does. The circled one exists in CP932 as 0x8740 and stays, and the backslash and
    // tilde remain single bytes.
    const std::u16string units = u"A\\~壁\u0100\U0001F600①";
    read(JwwComposer().line(0, 0, 1, 1).text16(0, 0, 1, 0, units));
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    EXPECT_EQ(t->TextStrings[0], "A\\~\x95\xc7\x81\xac\x81\xac\x87\x40");
}

TEST_F(JwwReader, EscapedCountsReadLikePlainOnes) {
    read(JwwComposer().escapedCounts(true).line(0, 0, 1, 1).point(3, 4));
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    EXPECT_EQ(t->LineLast, 0);
    EXPECT_EQ(t->PointLast, 0);
}

// 65,535 objects need the DWORD form of the count: 65,533 null objects and two elements.
TEST_F(JwwReader, ACountOf65535IsReadFromItsDword) {
    JwwComposer c;
    c.line(1, 2, 3, 4);
    // Null objects count as entries of the list but fill no table. The point behind them is found
    // only if all 65,533 were stepped over.
    for (int i = 0; i < 0xFFFF - 2; ++i) c.nullObject();
    c.point(5, 6);
    read(c);
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    EXPECT_EQ(t->LineLast, 0);
    ASSERT_EQ(t->PointLast, 0);
    EXPECT_FLOAT_EQ(t->PointTable[0].x, Cx + 5);
}

TEST_F(JwwReader, A65535thElementOverflowsItsTable) {
    JwwComposer c;
    for (int i = 0; i < 0xFFFF; ++i) c.point(i, 0);
    read(c);
    EXPECT_EQ(overflow, 1);
    // The refusal still reports how many points there were, while PointLast keeps its mark.
    EXPECT_EQ(t->HeaderLines[5], "65535");
    EXPECT_EQ(t->PointLast, Untouched);
}

// The worked example of the format: 38 lines, then an arc whose new class takes index 40,
// then an arc by reference to class 40 and a line by reference to class 1.
Bytes handWrittenList() {
    Bytes b = JwwComposer().version(600).bytes();
    // Each list is a two-byte count of zero, so four bytes go. The code below writes its own two
    // lists in their place, which relies on the composer putting nothing behind them.
    b.resize(b.size() - 4); // the empty entity and block lists
    const auto u16 = [&](std::uint16_t v) { b.push_back(v & 0xFF), b.push_back(v >> 8); };
    // The fields shared by all entities take 15 bytes here: four, one, and five words. A line adds
    // four doubles and is 47 bytes long, an arc adds seven doubles and four bytes and is 75. The
    // offsets into this list elsewhere depend on these sizes.
    const auto base = [&] {
        for (int i = 0; i < 4; ++i) b.push_back(0);
        b.push_back(1), u16(1), u16(0), u16(0), u16(0), u16(0);
    };
    const auto doubles = [&](int n) { b.insert(b.end(), 8 * n, 0); };
    // A class met for the first time is written as 0xFFFF, a version word, the length of its name
    // and the name without a terminator. It takes the next index, and the object after it the one
    // following.
    const auto name = [&](const char* s) {
        u16(0xFFFF), u16(600), u16(static_cast<std::uint16_t>(std::string(s).size()));
        for (const char* p = s; *p; ++p) b.push_back(static_cast<std::uint8_t>(*p));
    };
    // 38 lines, two arcs and the closing line make 41 objects. Class definitions are not counted.
    u16(41);
    name("CDataSen"), base(), doubles(4);
    for (int i = 1; i < 38; ++i) u16(0x8001), base(), doubles(4);
    name("CDataEnko"), base(), doubles(7), b.insert(b.end(), 4, 0);
    // 0x8028 is 0x8000 plus 40, the index of CDataEnko. Counting classes alone would make it 2, so
    // the list reads correctly only with one shared counter.
    u16(0x8028), base(), doubles(7), b.insert(b.end(), 4, 0);
    u16(0x8001), base(), doubles(4);
    u16(0); // no blocks
    return b;
}

TEST_F(JwwReader, OneIndexCounterServesClassesAndObjects) {
    read(handWrittenList());
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    EXPECT_EQ(t->LineLast, 38);
    EXPECT_EQ(t->ArcLast, 1);
}

TEST_F(JwwReader, AClassTagNamingAnObjectIsABadReference) {
    Bytes b = handWrittenList();
    // The second arc's tag 0x8028 becomes 0x8027: index 39 is the 38th line, an object.
    const std::size_t at = b.size() - 2 - (2 + 47) - (2 + 75);
    // Guards the offset sum above. Counted from the end it skips the block count, the last line
    // with its tag and the second arc with its tag, and lands on the low byte of 0x8028.
    ASSERT_EQ(b[at], 0x28);
    b[at] = 0x27;
    read(b);
    EXPECT_EQ(variant, -1);
    EXPECT_NE(t->ReadProblem.find("参照"), std::string::npos) << t->ReadProblem;
}

// Classes keep their indices from the entity list through the block list and inside the
// definitions, in both tag forms.
class JwwTags : public JwwReader, public testing::WithParamInterface<bool> {};

TEST_P(JwwTags, IndicesRunOnAcrossListsAndNestedLists) {
    read(JwwComposer()
             .bigTags(GetParam())
             .line(0, 0, 1, 0)
             .arc(0, 0, 1, 0, 1)
             .blockReference(0, 0, 1, 1, 0, 1)
             .blockReference(0, 10, 1, 1, 0, 2)
             .line(0, 0, 2, 0)
             .beginBlock(1, "a")
             .arc(0, 0, 2, 0, 1)
             .line(0, 0, 3, 0)
             .endBlock()
             .beginBlock(2, "b")
             .line(0, 0, 4, 0)
             .blockReference(0, 0, 1, 1, 0, 1)
             .endBlock());
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    // Two lines outside the blocks, one from block 1, and two from block 2, which holds its own
    // line and another reference to block 1.
    ASSERT_EQ(t->LineLast, 4);
    // The elements outside blocks first, then the references' expansions in their order.
    const float lengths[] = {1, 2, 3, 4, 3};
    // Lengths are compared instead of positions, so the sheet's origin and the placement of the
    // references drop out.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(line(i).x2 - line(i).x1, lengths[i]) << i;
    // One arc stands outside the blocks, and block 1's arc appears twice, once directly and once
    // through block 2.
    EXPECT_EQ(t->ArcLast, 2);
}

INSTANTIATE_TEST_SUITE_P(TagForms, JwwTags, testing::Bool());

// Elements of every kind with the values that take the unusual ways to the tables: mapped and
// left-out coordinates, ellipses with their second axis the longer, settings texts, free-size,
// vertical and long texts, strings CP932 cannot hold, marked points, SXF pens and line types.
// Every text style has its own height, so that a free-size text's style shows its height.
JwwComposer unusualElements(std::uint32_t version, bool unicode, bool bigTags) {
    // Neither value can be a place on the sheet. Entities placed with them show whether both ways
    // of reading leave out the same ones.
    const double nan = std::nan(""), inf = INFINITY;
    JwwComposer c;
    c.version(version).unicodeStrings(unicode).bigTags(bigTags).paper(2).sxfColour(150, 0x123456);
    // The composer changes its settings in place, so these calls need no chaining.
    for (int style = 1; style <= 10; ++style) c.textStyle(style, style, style, 0.5, 1);
    for (int i = 0; i < 3; ++i) {
        const double d = i * 7.25;
        // 1e39 fits a double but exceeds the largest float, about 3.4e38. The texts of 300
        // characters and more have lengths that no single byte can hold, and the lone 0xD800 is
        // half of a surrogate pair without its partner.
        c.line(-d, d, 1e39, 2, on(i, 15 - i, 150, 35))
            .line(d, -d, d + 1, -0.0, on(15, i, 9, 17))
            .line(nan, 0, 1, 1)
            .arc(d, -d, 4, -1.25, -2.5, 0.75, 0.5, false, on(1, 2, 3, 4))
            .arc(0, 0, 2, 1e300, 0.1, -1e-320, 1.75, false, on(3, 4, 120, 41))
            .arc(5, 5, -3, 0.5, 7, 0, 1, true)
            .arc(inf, 0, 1, 0, 1)
            .point(d, d + 0.5, on(2, 3, 4), /*temporary=*/i == 1, /*marker=*/i != 1)
            .point(0, nan)
            .text(d, 0, d + 9, 0.5, "壁" + std::to_string(i), 0, on(4, 5, 6), 2.5 + i, 30)
            .text(0, 0, 5, 5, std::string(300 + i, 'w'), 20003, on(5, 6, 7, 8))
            .text16(1, 2, 3, 4, std::u16string(u"\\x\U0001F600") + u'\xD800', 4, on(6, 7))
            .settingsText("設定" + std::to_string(i))
            .text(0, -1000, 0, -999, "not a setting", 1);
        // The flag is set on a copy of the attributes because on() takes no flags.
        JwwAttributes vertical = on(7, 8);
        vertical.flags = 0x20;
        c.text(-d, -d, -d, -d - 9, "縦書き", 10, vertical).dimension(d, 10, d + 20, 10, "20");
    }
    return c;
}

// The common entities are decoded straight from the file's bytes, every other one field by
// field; class references written as big tags take the second way for every entity, so both
// must fill the tables alike.
class JwwReadingWays : public testing::TestWithParam<VersionCase> {};

TEST_P(JwwReadingWays, BothWaysOfReadingAnEntityFillTheTablesAlike) {
    const auto [version, unicode] = GetParam();
    auto quick = std::make_unique<DrawingTables>(), byField = std::make_unique<DrawingTables>();
    std::int16_t variant = 0;
    int overflow = 0;
    readDrawingBytes(unusualElements(version, unicode, false).bytes(), *quick, variant, overflow);
    ASSERT_EQ(variant, 1) << quick->ReadProblem;
    readDrawingBytes(unusualElements(version, unicode, true).bytes(), *byField, variant, overflow);
    ASSERT_EQ(variant, 1) << byField->ReadProblem;
    // The four Last values must agree before the loops run, since the loops use the first table's
    // values to index both.
    ASSERT_EQ(quick->LineLast, byField->LineLast);
    ASSERT_EQ(quick->ArcLast, byField->ArcLast);
    ASSERT_EQ(quick->TextLast, byField->TextLast);
    ASSERT_EQ(quick->PointLast, byField->PointLast);
    // Three rounds: the arc at infinity, the point at NaN and the settings text left out.
    EXPECT_EQ(quick->ArcLast, 3 * 3 - 1);
    // Six texts remain per round: the two plain ones, the UTF-16 one, the one that only lies where
    // settings do, the vertical one and the dimension's value.
    EXPECT_EQ(quick->TextLast, 3 * 6 - 1);
    EXPECT_EQ(quick->PointLast, 3 * 1 - 1);
    // Last is itself a valid index, hence the comparison with <= here and in the loops below.
    for (int i = 0; i <= quick->LineLast; ++i)
        EXPECT_EQ(quick->LineTable[i], byField->LineTable[i]) << "line " << i;
    for (int i = 0; i <= quick->ArcLast; ++i)
        EXPECT_EQ(quick->ArcTable[i], byField->ArcTable[i]) << "arc " << i;
    for (int i = 0; i <= quick->TextLast; ++i) {
        EXPECT_EQ(quick->TextTable[i], byField->TextTable[i]) << "text " << i;
        EXPECT_EQ(quick->TextStrings[i], byField->TextStrings[i]) << "text " << i;
    }
    for (int i = 0; i <= quick->PointLast; ++i)
        EXPECT_EQ(quick->PointTable[i], byField->PointTable[i]) << "point " << i;
    EXPECT_EQ(quick->HeaderLines, byField->HeaderLines);
}

INSTANTIATE_TEST_SUITE_P(Gates, JwwReadingWays,
                         testing::Values(VersionCase{230, false}, VersionCase{350, false},
                                         VersionCase{351, false}, VersionCase{420, false},
                                         VersionCase{600, true}, VersionCase{700, false},
                                         VersionCase{700, true}));

// The expected coordinates are relative to the sheet's centre, and the test adds Cx and Cy. Pen,
// line type and layer in the expected record are not compared.
struct BlockCase {
    const char* name;
    double x, y, sx, sy, rotation;
    LineRecord expected; // the block's line (1, 0)-(2, 1) as placed
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class JwwBlocks : public JwwReader, public testing::WithParamInterface<BlockCase> {};

// The order is scale, turn, move. In the last case (2, 1) is scaled by 2 and 1 to (4, 1), turned
// by half a turn to (-4, -1) and moved by 5 and 5 to (1, 4). Moving before turning would put it
// elsewhere.
TEST_P(JwwBlocks, AReferenceScalesTurnsAndMovesItsDefinition) {
    const BlockCase& c = GetParam();
    read(JwwComposer()
             .blockReference(c.x, c.y, c.sx, c.sy, c.rotation, 3)
             .beginBlock(3, "blk")
             .line(1, 0, 2, 1)
             .endBlock());
    ASSERT_EQ(t->LineLast, 0) << t->ReadProblem;
    // The tolerance is needed because the cosine of Pi / 2 is not exactly zero in doubles and the
    // tables hold floats, which near 210 are about 0.000015 apart.
    EXPECT_NEAR(line(0).x1, c.expected.x1 + Cx, 1e-4);
    EXPECT_NEAR(line(0).y1, c.expected.y1 + Cy, 1e-4);
    EXPECT_NEAR(line(0).x2, c.expected.x2 + Cx, 1e-4);
    EXPECT_NEAR(line(0).y2, c.expected.y2 + Cy, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, JwwBlocks,
    testing::Values(BlockCase{"moved", 10, 20, 1, 1, 0, {11, 20, 12, 21}},
                    BlockCase{"scaled", 0, 0, 2, 3, 0, {2, 0, 4, 3}},
                    BlockCase{"turned", 0, 0, 1, 1, Pi / 2, {0, 1, -1, 2}},
                    BlockCase{"mirrored", 0, 0, -1, 1, 0, {-1, 0, -2, 1}},
                    BlockCase{"scaledThenTurnedThenMoved", 5, 5, 2, 1, Pi, {3, 5, 1, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JwwReader, NestedBlocksComposeTheirPlacements) {
    // The outer block refers to block 2 ahead of its definition, so a number cannot be resolved at
    // the moment its reference is read.
    read(JwwComposer()
             .blockReference(100, 0, 1, 1, Pi / 2, 1)
             .beginBlock(1, "outer")
             .blockReference(10, 0, 2, 2, 0, 2)
             .endBlock()
             .beginBlock(2, "inner")
             .line(1, 0, 1, 1)
             .endBlock());
    ASSERT_EQ(t->LineLast, 0) << t->ReadProblem;
    // inner (1,0)-(1,1) scaled 2 and moved 10 gives (12,0)-(12,2); turned 90 and moved 100.
    EXPECT_NEAR(line(0).x1, Cx + 100, 1e-4);
    EXPECT_NEAR(line(0).y1, Cy + 12, 1e-4);
    EXPECT_NEAR(line(0).x2, Cx + 98, 1e-4);
    EXPECT_NEAR(line(0).y2, Cy + 12, 1e-4);
}

TEST_F(JwwReader, ABlockCycleIsCutWhereItComesBack) {
    read(JwwComposer()
             .blockReference(0, 0, 1, 1, 0, 1)
             .beginBlock(1, "a")
             .line(0, 0, 1, 0)
             .blockReference(0, 1, 1, 1, 0, 2)
             .endBlock()
             .beginBlock(2, "b")
             .line(0, 0, 2, 0)
             .blockReference(0, 1, 1, 1, 0, 1)
             .endBlock());
    // A cycle does not make the drawing unreadable. The reference that leads back to a block still
    // being expanded is left out and the rest stays.
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    ASSERT_EQ(t->LineLast, 1); // a's line and b's line, once each
    // b's line has y 0 in its definition and is raised by 1 through a's reference. Another round
    // would have put a's line at 2.
    EXPECT_FLOAT_EQ(line(1).y1, Cy + 1);
}

TEST_F(JwwReader, NestingDeeperThanTheBoundIsLeftOut) {
    JwwComposer c;
    c.blockReference(0, 0, 1, 1, 0, 0);
    // Every block holds one line and a reference to the next block, so the number of lines read
    // equals the number of levels expanded.
    for (std::uint32_t n = 0; n < MaxBlockDepth + 4; ++n)
        c.beginBlock(n, "n").line(0, 0, 1, 0).blockReference(0, 1, 1, 1, 0, n + 1).endBlock();
    read(c);
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    // One line for each permitted level. The deeper levels disappear without a refusal, as the
    // variant of 1 shows.
    EXPECT_EQ(t->LineLast, MaxBlockDepth - 1);
}

// A thousand references to a block of a thousand references: bounded work, then a refusal.
TEST_F(JwwReader, ExpansionWorkIsBounded) {
    JwwComposer c;
    // That makes a million expansions of an empty block. They add no element, so no table can fill
    // up, and the overflow has to come from a limit on the work itself.
    for (int i = 0; i < 1000; ++i) c.blockReference(0, 0, 1, 1, 0, 1);
    c.beginBlock(1, "many");
    for (int i = 0; i < 1000; ++i) c.blockReference(0, 0, 1, 1, 0, 2);
    c.endBlock().beginBlock(2, "empty").endBlock();
    read(c);
    EXPECT_EQ(overflow, 1);
}

// A text is not dropped for lying far below the sheet, whose lower edge is at -148.5: the real
// text at y = -1000 stays.
TEST_F(JwwReader, SettingsTextsAreLeftOutButOnlyThey) {
    read(JwwComposer()
             .settingsText("Printer_Orientation = 0")
             .text(0, -1000, 5, -1000, "a real text")
             .settingsText("Printer_Size = 3")
             .line(0, 0, 1, 1));
    ASSERT_EQ(t->TextLast, 0) << t->ReadProblem;
    EXPECT_EQ(t->TextStrings[0], "a real text");
}

TEST_F(JwwReader, SolidsAndImagesAreReadPastNotDrawn) {
    read(JwwComposer()
             .solid(0, 0, 1, 0, 1, 1, 0, 1, on(0, 0, 10))
             .solid(0, 0, 1, 0, 1, 1, 0, 1, on(0, 0, 3))
             .image("a.bmp.gz", std::string(300, 'x'))
             .line(0, 0, 1, 1));
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    // The line stands behind the solids and the image, so it comes out right only if their full
    // lengths were stepped over, the 300 bytes of image data included.
    EXPECT_EQ(t->LineLast, 0);
    // A successful read sets the Last value of an empty table to -1 instead of leaving the mark
    // from SetUp.
    EXPECT_EQ(t->ArcLast, -1);
}

// add appends the i-th element of one kind, last points to the field with that table's last index,
// and countField is the header line that holds its count.
struct CapacityCase {
    const char* name;
    int capacity;
    std::function<void(JwwComposer&, int)> add;
    int DrawingTables::*last;
    int countField;
};

void PrintTo(const CapacityCase& c, std::ostream* os) {
    *os << c.name;
}

class JwwCapacities : public JwwReader, public testing::WithParamInterface<CapacityCase> {};

TEST_P(JwwCapacities, TheCapacityIsReadAndOneMoreIsRefused) {
    const CapacityCase& c = GetParam();
    JwwComposer full;
    for (int i = 0; i < c.capacity; ++i) c.add(full, i);
    read(full);
    EXPECT_EQ(overflow, 0);
    // unique_ptr has no ->* operator, so the tables are dereferenced first and the member pointer
    // applied to them.
    EXPECT_EQ((*t).*c.last, c.capacity - 1);
    // The first read has replaced the marks with real indices. They are set again so that the
    // check after the refusal can tell an untouched field from one written twice.
    t->LineLast = t->ArcLast = t->TextLast = t->PointLast = Untouched;
    c.add(full, c.capacity);
    read(full);
    EXPECT_EQ(overflow, 1);
    EXPECT_EQ(t->HeaderLines[c.countField], std::to_string(c.capacity + 1));
    EXPECT_EQ((*t).*c.last, Untouched);
    // The first read of the lines case filled this record. An overflowing drawing must not leave
    // the lines of the previous one behind.
    EXPECT_EQ(t->LineTable[0], LineRecord{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JwwCapacities,
    testing::Values(CapacityCase{"lines", MaxLines,
                                 [](JwwComposer& c, int i) { c.line(i, 0, i, 1); },
                                 &DrawingTables::LineLast, 2},
                    CapacityCase{"arcs", MaxArcs, [](JwwComposer& c, int i) { c.circle(i, 0, 1); },
                                 &DrawingTables::ArcLast, 3},
                    CapacityCase{"texts", MaxTexts,
                                 [](JwwComposer& c, int i) { c.text(i, 0, i, 1, "t"); },
                                 &DrawingTables::TextLast, 4},
                    CapacityCase{"points", MaxPoints, [](JwwComposer& c, int i) { c.point(i, 0); },
                                 &DrawingTables::PointLast, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JwwReader, ExpandedBlocksCountTowardsTheCapacity) {
    JwwComposer c;
    // 101 references to 100 lines make 10,100 lines, although the file itself holds only 100.
    for (int i = 0; i < 101; ++i) c.blockReference(i, 0, 1, 1, 0, 1);
    c.beginBlock(1, "hundred");
    for (int i = 0; i < 100; ++i) c.line(0, i, 1, i);
    read(c.endBlock());
    EXPECT_EQ(overflow, 1);
    // The count reported is the one after expansion, which is also the one that overflows.
    EXPECT_EQ(t->HeaderLines[2], "10100");
}

// Every cut of a valid file is refused with a reason, never half read.
TEST_F(JwwReader, EveryPrefixIsRefusedWithAMessage) {
    const Bytes full = everyClass(700, true).image("i.gz", "abc").bytes();
    for (std::size_t n = 0; n < full.size(); ++n) {
        read(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)));
        ASSERT_EQ(variant, -1) << n;
        // Shorter than the eight bytes of the signature, the data cannot be told to be JWW, so a
        // refusal without a reason is accepted there.
        if (n >= 8) {
            ASSERT_FALSE(t->ReadProblem.empty()) << n;
        }
    }
    // The uncut file has to pass, otherwise the loop could succeed on a drawing that is refused at
    // any length.
    read(full);
    EXPECT_EQ(variant, 1);
}

TEST_F(JwwReader, ACountThatLiesBeyondTheFileIsATruncation) {
    // The count claims 60,000 entities where one follows. The refusal must speak of an end reached
    // too early and not of an overflow.
    read(JwwComposer().line(0, 0, 1, 1).entityCount(60000));
    EXPECT_EQ(variant, -1);
    EXPECT_NE(t->ReadProblem.find("途中"), std::string::npos) << t->ReadProblem;
}

// Radians that are finite but beyond any float or any turn: the arc is still read, at a
// defined angle, and nothing overflows on the way to the tables' fixed point.
TEST_F(JwwReader, HugeAnglesReadAsDefinedAngles) {
    // The first arc has all its angles beyond any turn. The second has a usable sweep of 0.5 but a
    // start that means nothing, and that start is read as 0.
    read(JwwComposer().arc(0, 0, 1, 1e308, 1e308, 1e308).arc(0, 0, 1, -1e308, 0.5, 0));
    ASSERT_EQ(t->ArcLast, 1) << t->ReadProblem;
    EXPECT_EQ(t->ArcTable[0].startAngle, t->ArcTable[0].endAngle); // a sweep beyond a full turn
    EXPECT_EQ(t->ArcTable[1].startAngle, 0);
}

TEST_F(JwwReader, ALayerAbove15IsRefused) {
    // Four bits hold the layer, so 16 would spill over into the group and pass for group 1, layer
    // 0.
    read(JwwComposer().line(0, 0, 1, 1, on(0, 16)));
    EXPECT_EQ(variant, -1);
    EXPECT_NE(t->ReadProblem.find("レイヤ"), std::string::npos) << t->ReadProblem;
}

// start, sweep and tilt are radians as in the file. A flatness above 1 makes the second axis the
// longer one.
struct ArcCase {
    const char* name;
    double start, sweep, tilt, flatness;
    bool full;
    std::int32_t startAngle, endAngle, tiltAngle; // whole degrees
    std::int16_t tableFlatness;
};

void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << c.name;
}

class JwwArcs : public JwwReader, public testing::WithParamInterface<ArcCase> {};

// The table wants the first axis to be the longer. In the tall case radius 10 with flatness 4
// becomes radius 40 with flatness 1 / 4, or 2500. The tilt grows by 90 degrees and the angles
// shrink by 90, so 0 to 90 turns into 270 to 0. A negative sweep swaps its ends: 90 back to 0 is
// stored as 0 to 90.
TEST_P(JwwArcs, ArcsBecomeCounterClockwiseFixedPointAngles) {
    const ArcCase& c = GetParam();
    read(JwwComposer().arc(0, 0, 10, c.start, c.sweep, c.tilt, c.flatness, c.full));
    ASSERT_EQ(t->ArcLast, 0) << t->ReadProblem;
    const ArcRecord& a = t->ArcTable[0];
    EXPECT_NEAR(a.startAngle / 65536.0, c.startAngle, 1e-3);
    EXPECT_NEAR(a.endAngle / 65536.0, c.endAngle, 1e-3);
    EXPECT_NEAR(a.tilt / 65536.0, c.tiltAngle, 1e-3);
    EXPECT_EQ(a.flatness, c.tableFlatness);
    EXPECT_FLOAT_EQ(a.radius, c.flatness > 1 ? 10 * c.flatness : 10);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, JwwArcs,
    testing::Values(ArcCase{"quarter", 0, Pi / 2, 0, 1, false, 0, 90, 0, 10000},
                    ArcCase{"negativeSweep", Pi / 2, -Pi / 2, 0, 1, false, 0, 90, 0, 10000},
                    ArcCase{"tilted", Pi / 6, Pi / 3, Pi / 4, 0.5, false, 30, 90, 45, 5000},
                    ArcCase{"fullCircle", 0, 2 * Pi, 0, 1, true, 0, 0, 0, 10000},
                    ArcCase{"tallEllipseSwapsItsAxes", 0, Pi / 2, 0, 4, false, 270, 0, 90, 2500}),
    [](const auto& info) { return std::string(info.param.name); });

struct MappingCase {
    int from, to;
};

class LineTypeMapping : public testing::TestWithParam<MappingCase> {};

// Types 1, 5 and 9 stay as they are, 16 and 19 lose 10, and numbers without a counterpart, such as
// 0, 62 and 255, fall back to 1.
TEST_P(LineTypeMapping, MapsToATypeThePreviewDraws) {
    EXPECT_EQ(tableLineType(static_cast<std::uint8_t>(GetParam().from)), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTypeMapping,
                         testing::Values(MappingCase{1, 1}, MappingCase{5, 5}, MappingCase{9, 9},
                                         MappingCase{0, 1}, MappingCase{12, 1}, MappingCase{16, 6},
                                         MappingCase{19, 9}, MappingCase{30, 1}, MappingCase{31, 3},
                                         MappingCase{36, 2}, MappingCase{44, 8}, MappingCase{62, 1},
                                         MappingCase{255, 1}));

TEST(PenMapping, SxfColoursTakeTheNearestPenOfTheDrawing) {
    JwwHeader h;
    // The position in the list is the pen number and red is the lowest byte, so 0x0000FF at index
    // 8 is pen 8's red.
    h.penColours = {0xFFFFFF, 0xFFFF00, 0,        0x00FF00, 0x00FFFF,
                    0xFF00FF, 0xFF0000, 0x808000, 0x0000FF, 0x808080};
    h.hasSxfColours = true;
    // SXF colours are numbered from 100, so 101 sits at index 1. Its 0xF0 differs by 15 from pen 8
    // in red alone and by far more from the others.
    h.sxfColours[101 - 100] = 0x0000F0; // nearly pen 8's red
    h.sxfColours[102 - 100] = 0x10F010; // nearly pen 3's green
    EXPECT_EQ(tablePen(7, h), 7);
    EXPECT_EQ(tablePen(101, h), 8);
    EXPECT_EQ(tablePen(102, h), 3);
    // 50 is neither a pen nor an SXF colour and falls back to pen 2. So does 101 below, once the
    // drawing has no SXF colours.
    EXPECT_EQ(tablePen(50, h), 2);
    h.hasSxfColours = false;
    EXPECT_EQ(tablePen(101, h), 2);
}

TEST_F(JwwReader, LayerStatesShowAsJwCadShowsThem) {
    read(JwwComposer()
             .groupState(1, 1)
             .groupState(2, 0)
             .layerState(0, 3, 0)
             .layerState(0, 4, 1)
             .line(0, 0, 1, 1));
    ASSERT_EQ(variant, 1) << t->ReadProblem;
    // The two arrays are read as a sum: 0 hidden, 1 greyed, 2 in colour. Slot 0 of a row is the
    // group and slot n + 1 its layer n, so layerState(0, 3, 0) shows up at [0][4].
    EXPECT_EQ(t->stateA[0][0] + t->stateB[0][0], 2); // written-to group
    EXPECT_EQ(t->stateA[0][1] + t->stateB[0][1], 2); // editable layer: coloured
    EXPECT_EQ(t->stateA[0][4] + t->stateB[0][4], 0); // hidden layer
    EXPECT_EQ(t->stateA[0][5] + t->stateB[0][5], 1); // display only: greyed
    EXPECT_EQ(t->stateA[1][0] + t->stateB[1][0], 1);
    EXPECT_EQ(t->stateA[2][0] + t->stateB[2][0], 0);
}

TEST_F(JwwReader, LargePapersKeepTheirSheetAndTenMetresIsCodeFive) {
    read(JwwComposer().paper(12).line(0, 0, 1, 1));
    EXPECT_EQ(t->HeaderLines[13], "5");
    EXPECT_EQ(t->HeaderLines[32], "10000");
    // The origin moves with the sheet, to half the width: 10000 gives 5000 here. Paper 8 below
    // gives half its height, 594.5.
    EXPECT_FLOAT_EQ(line(0).x1, 5000);
    read(JwwComposer().paper(8).line(0, 0, 1, 1));
    EXPECT_EQ(t->HeaderLines[13], "8");
    EXPECT_EQ(t->HeaderLines[32], "1682");
    EXPECT_FLOAT_EQ(line(0).y1, 594.5f);
}

} // namespace
} // namespace kestrel

namespace kestrel {
namespace {

// The reader's refusals in the user's words, to the letter: the kind of fault, and where the
// reader met it when it lies in the objects.
TEST_F(JwwReader, RefusalsSayWhyInTheProgramsWords) {
    read(JwwComposer().version(701).line(0, 0, 1, 1));
    EXPECT_EQ(t->ReadProblem, "JWWファイルのバージョン701は読めません（230～700）");
    const Bytes whole = JwwComposer().line(0, 0, 1, 1).bytes();
    // Twelve bytes include the whole signature, so the data is taken for JWW, but the header
    // behind it is cut off.
    read(Bytes(whole.begin(), whole.begin() + 12));
    EXPECT_EQ(t->ReadProblem, "JWWファイルのヘッダーが途中で終わっています");
    Bytes b = handWrittenList();
    const std::size_t at = b.size() - 2 - (2 + 47) - (2 + 75);
    // Turns the second arc's class reference into index 39, which belongs to a line object and not
    // to a class.
    b[at] = 0x27;
    read(b);
    // The reader names the offset it stands at: just past the two-byte tag it refused.
    EXPECT_EQ(t->ReadProblem, "JWWファイルの図形の参照が正しくありません（" +
                                  std::to_string(at + 2) + "バイト目）");
}

} // namespace
} // namespace kestrel
