// Reading JWC drawings: both variants, header fields, capacities, text lengths, names, failures.
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kestrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int Untouched = 77; // a counter value no drawing here declares

// Fixture for the reader tests. Every place the reader may write starts with a marker no drawing
// here produces: 77 in the counters, "before" in the header lines, 99 in the variant. A test can
// therefore tell "left alone" from "written with an ordinary value" such as -1 or an empty string.
class JwcReader : public testing::Test {
  protected:
    void SetUp() override {
        t->LineLast = t->ArcLast = t->TextLast = t->PointLast = Untouched;
        for (auto& h : t->HeaderLines) h = "before";
    }
    // The variant and the overflow flag are fixture members, so they carry over from one read to
    // the next within a test. That matters for overflow, which the reader takes as input too: once
    // it is 1, later reads in the same test are refused.
    void read(const Bytes& b) { readJwcBytes(b, *t, variant, overflow); }
    void read(const JwcComposer& c) { read(c.bytes()); }
    // True only if all four counters still hold the marker. The tests use it to see how far a read
    // came, because the counters are set only once all three header blocks are complete.
    bool countersUntouched() const {
        return t->LineLast == Untouched && t->ArcLast == Untouched && t->TextLast == Untouched &&
               t->PointLast == Untouched;
    }

    // make_unique value-initialises the tables, so unread slots compare equal to a default record
    // or an empty string. The checks for untouched slots rely on this.
    std::unique_ptr<DrawingTables> t = std::make_unique<DrawingTables>();
    std::int16_t variant = 99;
    int overflow = 0;
};

// A drawing with a single element of each kind, all with distinct field values. As the kinds
// follow one another in the file, a wrong size or start for one kind garbles the kinds after it,
// and the point at the end shows whether everything before it was measured correctly.
JwcComposer oneOfEach(int v) {
    return JwcComposer()
        .variant(v)
        .line(1, 2, 3, 4, 2, 3, 0x21)
        .arc(ArcRecord{10, 20, 5, 5000, 90 << 16, 180 << 16, 30 << 16, 1, 4, 0x85, {}})
        .text(0, 0, 30, 0, "3000", 2, 0x10, 0x20)
        .point(7, 8, 0x28, 5);
}

TEST_F(JwcReader, ShortVariantReadsIntScalesAndElementsAt2389) {
    read(oneOfEach(0).groupScale(0, 100).groupScale(15, 250).freeText("free text"));
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(overflow, 0);
    // The first header line is 40 bytes: 20 of identification followed by the 20 of the variant
    // mark. The free text after it is 64 bytes and keeps its padding, hence 9 letters and 55
    // blanks below.
    EXPECT_EQ(t->HeaderLines[0], "jw_cad(c)data.......a...m...............");
    EXPECT_EQ(t->HeaderLines[1], "free text" + std::string(55, ' '));
    EXPECT_FLOAT_EQ(t->GroupScale[0], 100);
    EXPECT_FLOAT_EQ(t->GroupScale[15], 250);
    EXPECT_EQ(t->LineTable[0], (LineRecord{1, 2, 3, 4, 2, 3, 0x21, {}}));
    EXPECT_EQ(t->ArcTable[0],
              (ArcRecord{10, 20, 5, 5000, 90 << 16, 180 << 16, 30 << 16, 1, 4, 0x85, {}}));
    EXPECT_EQ(t->TextTable[0].layer, 0x10);
    EXPECT_EQ(t->TextStrings[0], "3000");
    EXPECT_EQ(t->PointTable[0], (PointRecord{7, 8, 0x28, 5, {}}));
    EXPECT_EQ(t->LineLast, 0);
    EXPECT_EQ(t->PointLast, 0);
}

TEST_F(JwcReader, LongVariantReadsFloatScalesAndElementsAt2421) {
    // The 32 bytes between 2389 and 2421 come from the sixteen group scales, which take four bytes
    // each as floats and two as integers: 16 * 2 = 32. The fractions 0.5 and 12.25 would be lost
    // if the scales were read as integers.
    read(oneOfEach(1).groupScale(0, 0.5f).groupScale(3, 12.25f));
    EXPECT_EQ(variant, 1);
    EXPECT_FLOAT_EQ(t->GroupScale[0], 0.5f);
    EXPECT_FLOAT_EQ(t->GroupScale[3], 12.25f);
    EXPECT_EQ(t->LineTable[0], (LineRecord{1, 2, 3, 4, 2, 3, 0x21, {}}));
    EXPECT_EQ(t->TextStrings[0], "3000");
    EXPECT_EQ(t->PointTable[0], (PointRecord{7, 8, 0x28, 5, {}}));
}

struct VariantCase {
    const char* text;
    int variant;
};

class VariantText : public JwcReader, public testing::WithParamInterface<VariantCase> {};

// Only the exact mark means the short variant; the elements are found where that variant puts
// them, so a wrong decision shows up as garbled records.
TEST_P(VariantText, DecidesTheVariant) {
    const auto& c = GetParam();
    // The variant number decides where the composer puts the elements, while variantText then
    // replaces only the mark. The reader has just the mark to go by, so both must lead to the same
    // layout.
    read(oneOfEach(c.variant).variantText(c.text));
    EXPECT_EQ(variant, c.variant) << c.text;
    EXPECT_EQ(t->LineTable[0], (LineRecord{1, 2, 3, 4, 2, 3, 0x21, {}})) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, VariantText,
                         testing::Values(VariantCase{"a...m...............", 0},
                                         VariantCase{"A...m...............", 1},
                                         VariantCase{"a...m..............", 1}, // blank at end
                                         VariantCase{"", 1}, VariantCase{"jww", 1}));

// Bytes patched by hand at their record offsets, independent of how the composer lays them.
TEST_F(JwcReader, RecordFieldsComeFromTheirOffsets) {
    Bytes b = JwcComposer()
                  .line(LineRecord{})
                  .arc(ArcRecord{})
                  .text(TextRecord{}, "")
                  .point(PointRecord{})
                  .bytes();
    // Each start is the one before plus the record size: 22 bytes for a line, 32 for an arc, 24
    // for a text. The extra 1 is the terminator of the empty string, which takes up a byte in the
    // text area even without characters.
    const std::size_t line = 2389, arc = line + 22, text = arc + 32, point = text + 24 + 1;
    b[line + 16] = 4, b[line + 17] = 5, b[line + 18] = 6, b[line + 21] = 0x99;
    // Little-endian 16 bits: 0x2710 is 10000, low byte first.
    b[arc + 12] = 0x10, b[arc + 13] = 0x27; // 10000
    // The start angle begins at byte 14, straight after the two bytes of flatness, so it is not
    // aligned to four. 90 << 16 is 0x005A0000, stored as 00 00 5A 00, which puts the 5A at byte
    // 16.
    b[arc + 16] = 0x5A;                     // 90 << 16
    b[arc + 26] = 7, b[arc + 27] = 8, b[arc + 28] = 9;
    b[text + 20] = 3, b[text + 21] = 0x2F, b[text + 22] = 0x30;
    b[point + 8] = 0x28, b[point + 9] = 3;
    // 1.0f is 0x3F800000, stored as 00 00 80 3F. The two zero bytes are already there from the
    // default record.
    b[point + 3] = 0x3F, b[point + 2] = 0x80; // x = 1.0f
    read(b);
    ASSERT_EQ(variant, 0);
    EXPECT_EQ(t->LineTable[0].lineType, 4);
    EXPECT_EQ(t->LineTable[0].pen, 5);
    EXPECT_EQ(t->LineTable[0].layer, 6);
    EXPECT_EQ(t->LineTable[0].reserved[2], 0x99);
    EXPECT_EQ(t->ArcTable[0].flatness, 10000);
    EXPECT_EQ(t->ArcTable[0].startAngle, 90 << 16);
    EXPECT_EQ(t->ArcTable[0].lineType, 7);
    EXPECT_EQ(t->ArcTable[0].pen, 8);
    EXPECT_EQ(t->ArcTable[0].layer, 9);
    EXPECT_EQ(t->TextTable[0].style, 3);
    EXPECT_EQ(t->TextTable[0].layer, 0x2F);
    EXPECT_EQ(t->TextTable[0].flags, 0x30);
    EXPECT_FLOAT_EQ(t->PointTable[0].x, 1.0f);
    EXPECT_EQ(t->PointTable[0].layer, 0x28); // ninth byte
    EXPECT_EQ(t->PointTable[0].pen, 3);      // tenth byte
}

TEST_F(JwcReader, KeepsTheLowByteOfTextStyleAttributes) {
    // Only the low eight bits survive: 300 - 256 = 44, -1 becomes 255, and 256 becomes 0. The 35
    // fits and shows that an ordinary value passes unchanged.
    read(JwcComposer().textStyle(3, 300, -1, 35, 256));
    EXPECT_EQ(t->TextStyleTable[3].attr1, 44);
    EXPECT_EQ(t->TextStyleTable[3].attr2, 255);
    EXPECT_EQ(t->TextStyleTable[3].attr3, 35);
    EXPECT_EQ(t->TextStyleTable[3].attr4, 0);
}

TEST_F(JwcReader, LayerStatesGoToGroupAndLayerSlots) {
    // Slot 0 of a group's row is the group's own state and slots 1 to 16 are its layers. Layer
    // code 0x2F has the group in its high digit and the layer in its low one, so it lands in row
    // 2, slot 15 + 1 = 16. Slot 15, layer E, keeps the 0 from allStates, which would show a shift
    // by one.
    read(JwcComposer()
             .allStates(0, 0)
             .groupState(2, 1, 0)
             .layerState(0x2F, 2, 3)
             .groupTrailer(15, 9));
    EXPECT_EQ(t->stateA[2][0], 1);
    EXPECT_EQ(t->stateB[2][0], 0);
    EXPECT_EQ(t->stateA[2][16], 2); // layer F of group 2
    EXPECT_EQ(t->stateB[2][16], 3);
    EXPECT_EQ(t->stateA[2][15], 0);
    EXPECT_EQ(t->GroupTrailer[15], 9);
}

TEST_F(JwcReader, SettingsKeepTheirThreeColumns) {
    read(JwcComposer().setting(0, 0x11223344, 5, 6).setting(100, 7, 0xFFFFFFFF, 255));
    EXPECT_EQ(t->SettingsTable[0].first, 0x11223344u);
    EXPECT_EQ(t->SettingsTable[0].third, 6);
    EXPECT_EQ(t->SettingsTable[100].second, 0xFFFFFFFFu);
    EXPECT_EQ(t->SettingsTable[100].third, 255);
}

TEST_F(JwcReader, FiveLinesLeaveTheSixthSlotEmpty) {
    JwcComposer c;
    for (int i = 0; i < 5; ++i) c.line(float(i), 1, 2, 3, 1, 2, 3);
    read(c);
    // The counters hold the index of the last element and not the number of elements: five lines
    // give 4, and a kind with no elements gives -1.
    EXPECT_EQ(t->LineLast, 4);
    EXPECT_EQ(t->LineTable[4], (LineRecord{4, 1, 2, 3, 1, 2, 3, {}}));
    EXPECT_EQ(t->LineTable[5], LineRecord{});
    EXPECT_EQ(t->ArcLast, -1);
    EXPECT_EQ(t->TextLast, -1);
}

struct FieldCase {
    const char* name;
    std::string block;
    std::vector<std::string> fields; // fields 2, 3, ... in order; the rest must be empty
};

class HeaderFields : public JwcReader, public testing::WithParamInterface<FieldCase> {};

// Every separator ends a field, so two in a row enclose an empty one: "12  3 " gives "12", "" and
// "3". The end of the 200-byte block ends a field as well, which is how the "9" after 198 sevens
// and a comma is still stored.
TEST_P(HeaderFields, SplitOnCommaOrBlank) {
    const auto& c = GetParam();
    read(JwcComposer().headerBlock(0, c.block));
    for (int f = 2; f <= 33; ++f) {
        const std::size_t i = static_cast<std::size_t>(f - 2);
        EXPECT_EQ(t->HeaderLines[f], i < c.fields.size() ? c.fields[i] : "") << "field " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderFields,
    testing::Values(
        FieldCase{"Counts", "5,0,0,0,", {"5", "0", "0", "0"}},
        FieldCase{"TwoBlanks", "12  3 ", {"12", "", "3"}},
        FieldCase{"MixedSeparators", "1,,2 3,", {"1", "", "2", "3"}},
        FieldCase{"LineFeedIsNoSeparator", "1\n,2,", {"1\n", "2"}},
        FieldCase{"FieldRunsToTheEnd", std::string(198, '7') + ",9", {std::string(198, '7'), "9"}},
        FieldCase{"NoSeparatorAtAll", std::string(200, 'x'), {std::string(200, 'x')}}),
    [](const auto& info) { return info.param.name; });

TEST_F(JwcReader, FieldsOfAllThreeBlocksAreStored) {
    read(JwcComposer()
             .paperCode(10)
             .sheetWidth(594)
             .field(34, "b")
             .field(61, "end of B")
             .field(85, "z"));
    EXPECT_EQ(t->HeaderLines[13], "10");
    EXPECT_EQ(t->HeaderLines[32], "594");
    EXPECT_EQ(t->HeaderLines[34], "b");
    // A blank ends a field: "end of B" gives "end", and "of" and "B" are never read.
    EXPECT_EQ(t->HeaderLines[61], "end");
    // Field 62 opens the third block. It has its own value although words were left over in the
    // block before, so each block is split from its own start and leftovers do not shift the
    // numbering.
    EXPECT_EQ(t->HeaderLines[62], "4000:0000");
    EXPECT_EQ(t->HeaderLines[85], "z");
}

// One text record with a chosen address, and the end address of the text area as the header gives
// it. The difference is the string's length in bytes, terminator included.
struct TextLengthCase {
    const char* name;
    std::int32_t address;
    const char* field63;
    const char* stored; // nullptr: the read fails
};

class LastTextLength : public JwcReader, public testing::WithParamInterface<TextLengthCase> {};

// The last string runs from its own address to the end address of field 63.
TEST_P(LastTextLength, ComesFromField63) {
    const auto& c = GetParam();
    // The string in the file stays "hello" plus a terminator throughout; only the two addresses
    // change. For example 4000:000a minus 40000004 is 6 bytes, which keeps 5 characters, and
    // 4000:0013 minus 40000010 is 3 bytes, which keeps "he". A difference of 1 is a valid empty
    // string, while 0 or less ends the read.
    read(JwcComposer()
             .text(0, 0, 1, 0, "hello")
             .textAddress(0, c.address)
             .field(63, c.field63)
             .point(5, 6));
    if (c.stored) {
        EXPECT_EQ(variant, 0);
        EXPECT_EQ(t->TextStrings[0], c.stored);
    } else {
        // Text records are all read before the strings, and the strings before the points. A bad
        // length therefore leaves the record and the counters in place but no string and no
        // points.
        EXPECT_EQ(variant, 1);
        EXPECT_EQ(t->TextStrings[0], "");
        EXPECT_EQ(t->TextTable[0].textAddress, c.address); // the record itself was read
        EXPECT_EQ(t->TextLast, 0);
        EXPECT_EQ(t->PointTable[0], PointRecord{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastTextLength,
    testing::Values(TextLengthCase{"SixBytesKeepFive", 0x40000000, "4000:0006", "hello"},
                    TextLengthCase{"MiddleCharacterIgnored", 0x40000000, "4000-0006", "hello"},
                    TextLengthCase{"WithoutColon", 0x40000000, "40000006", "hello"},
                    TextLengthCase{"LowerCaseHex", 0x40000004, "4000:000a", "hello"},
                    TextLengthCase{"Shorter", 0x40000010, "4000:0013", "he"},
                    TextLengthCase{"OneByteIsEmpty", 0x40000010, "4000:0011", ""},
                    TextLengthCase{"Zero", 0x40000000, "4000:0000", nullptr},
                    TextLengthCase{"Negative", 0x40000010, "4000:0000", nullptr},
                    TextLengthCase{"PastTheEnd", 0x00000000, "7FFF:FFFF", nullptr},
                    TextLengthCase{"EmptyField", 0x40000000, "", nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_F(JwcReader, StringLengthsComeFromAddressDifferences) {
    // The first length is 0x14 - 0x10 = 4 and the second 0x1A - 0x14 = 6, each one more than the
    // characters kept. Only differences count, so addresses starting at 0x10 work like addresses
    // starting at 0. The point lies directly after these 10 bytes and proves that the reader
    // advanced by exactly that much.
    read(JwcComposer()
             .text(0, 0, 1, 0, "abc")
             .text(0, 0, 1, 0, "defgh")
             .textAddress(0, 0x40000010)
             .textAddress(1, 0x40000014)
             .field(63, "4000:001A")
             .point(1, 1));
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(t->TextStrings[0], "abc");
    EXPECT_EQ(t->TextStrings[1], "defgh");
    EXPECT_EQ(t->PointTable[0].x, 1);
}

// Lengths on both sides of what a string holds inline, each followed by other bytes that must
// not be taken along, and one that a long string had held before.
TEST_F(JwcReader, StringsOfEveryLengthAroundTheInlineRoomKeepTheirOwnBytes) {
    const std::vector<std::string> strings = {"",
                                              "a",
                                              std::string(14, 'b'),
                                              std::string(15, 'c'),
                                              std::string(16, 'd'),
                                              std::string(17, 'e'),
                                              std::string(40, 'f')};
    JwcComposer drawing;
    for (const std::string& s : strings) drawing.text(0, 0, 1, 0, s);
    // Slot 1 receives the one-character "a". Anything left of the hundred x's would show that the
    // old string was overwritten in part and not replaced.
    t->TextStrings[1] = std::string(100, 'x');
    read(drawing.point(1, 1));
    EXPECT_EQ(variant, 0);
    for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(t->TextStrings[i], strings[i]) << i;
    EXPECT_EQ(t->PointTable[0].x, 1);
}

// The reader never clears a slot it does not fill: after a drawing with fewer texts, and after
// one whose second string has no length, the later slots still hold the strings read before.
TEST_F(JwcReader, SlotsAfterTheStringsReadKeepTheStringsOfTheDrawingBefore) {
    read(JwcComposer().text(0, 0, 1, 0, "one").text(0, 0, 1, 0, "two").text(0, 0, 1, 0, "three"));
    read(JwcComposer().text(0, 0, 1, 0, "uno"));
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(t->TextStrings[0], "uno");
    EXPECT_EQ(t->TextStrings[1], "two");
    EXPECT_EQ(t->TextStrings[2], "three");
    // Text 0 has 4 - 0 = 4 bytes and is stored as "ein". Texts 1 and 2 share an address, so text 1
    // has length 0 and the read stops there, before slots 1 and 2 are written.
    read(JwcComposer()
             .text(0, 0, 1, 0, "ein")
             .text(0, 0, 1, 0, "zwei")
             .text(0, 0, 1, 0, "drei")
             .textAddress(0, 0x40000000)
             .textAddress(1, 0x40000004)
             .textAddress(2, 0x40000004));
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(t->TextStrings[0], "ein");
    EXPECT_EQ(t->TextStrings[1], "two");
    EXPECT_EQ(t->TextStrings[2], "three");
}

TEST_F(JwcReader, StringsAreRawBytesWhateverTheTerminator) {
    const std::string sjis = "\x95\xc7\x83\x5c"; // 壁ソ: the second byte of ソ is 0x5C
    // The last byte of each string is dropped by position without looking at its value, so a
    // terminator of '!' does no harm. Commas and blanks, which separate header fields, are plain
    // characters here.
    read(JwcComposer().terminator('!').text(0, 0, 1, 0, sjis).text(0, 0, 1, 0, "x,y z"));
    EXPECT_EQ(t->TextStrings[0], sjis);
    EXPECT_EQ(t->TextStrings[1], "x,y z");
}

TEST_F(JwcReader, AddressesCountAcrossASegment) {
    // "abcdef" takes 7 bytes and carries the address from 4000FFFE to 40010005; "gh" takes 3 more
    // and ends at 40010008. The two halves of an address thus form one 32-bit number with a carry
    // between them, and lengths are plain differences of such numbers.
    read(JwcComposer().textAreaBase(0x4000FFFE).text(0, 0, 1, 0, "abcdef").text(0, 0, 1, 0, "gh"));
    EXPECT_EQ(t->HeaderLines[63], "4001:0008");
    EXPECT_EQ(t->TextStrings[0], "abcdef");
    EXPECT_EQ(t->TextStrings[1], "gh");
}

TEST_F(JwcReader, NamesBlockIsTheLastBytesEvenAfterOtherData) {
    // The 999 extra bytes lie between the points and the names. Were the names read straight after
    // the last point, they would come out as 0xEE bytes.
    read(oneOfEach(0).extraBytes(999, 0xEE).layerName(0x21, "\x95\xc7").groupName(15, "group F"));
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(t->PointTable[0], (PointRecord{7, 8, 0x28, 5, {}}));
    EXPECT_EQ(t->LayerNames[0x21], (std::array<std::uint8_t, 8>{0x95, 0xC7}));
    EXPECT_EQ(t->LayerNames[0x20], (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(t->GroupNames[15][6], 'F');
}

// A drawing at full capacity, and one element more of each kind.
JwcComposer withCounts(int lines, int arcs, int texts, int points) {
    JwcComposer c;
    for (int i = 0; i < lines; ++i) c.line(float(i), 0, float(i), 1);
    for (int i = 0; i < arcs; ++i) c.circle(float(i), 0, 1);
    for (int i = 0; i < texts; ++i) c.text(float(i), 0, float(i) + 1, 0, std::to_string(i));
    for (int i = 0; i < points; ++i) c.point(float(i), 0);
    return c;
}

// The counters are last indices, so each ends at its capacity less one. Looking at the last slot
// of each table shows that the final element was really stored, not just counted.
TEST_F(JwcReader, AcceptsExactlyTheCapacities) {
    read(withCounts(MaxLines, MaxArcs, MaxTexts, MaxPoints));
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(overflow, 0);
    EXPECT_EQ(t->LineLast, 9999);
    EXPECT_EQ(t->ArcLast, 5999);
    EXPECT_EQ(t->TextLast, 5999);
    EXPECT_EQ(t->PointLast, 2999);
    EXPECT_FLOAT_EQ(t->LineTable[9999].x1, 9999);
    EXPECT_FLOAT_EQ(t->ArcTable[5999].cx, 5999);
    EXPECT_EQ(t->TextStrings[5999], "5999");
    EXPECT_FLOAT_EQ(t->PointTable[2999].x, 2999);
}

struct OverCase {
    const char* name;
    int lines, arcs, texts, points;
};

class OneOverCapacity : public JwcReader, public testing::WithParamInterface<OverCase> {};

// The counts come from the first header block and are checked as soon as that block is split, so
// its fields are stored even for a refused drawing. Nothing after it is read: the later header
// blocks, the counters and the elements stay as they were. The variant is already decided by then
// and remains 0.
TEST_P(OneOverCapacity, RefusesTheDrawing) {
    const auto& c = GetParam();
    read(withCounts(c.lines, c.arcs, c.texts, c.points).field(34, "blockB"));
    EXPECT_EQ(overflow, 1);
    EXPECT_EQ(variant, 0);
    EXPECT_TRUE(countersUntouched());
    EXPECT_EQ(t->HeaderLines[2], std::to_string(c.lines));
    EXPECT_EQ(t->HeaderLines[5], std::to_string(c.points));
    EXPECT_EQ(t->HeaderLines[34], "before"); // block B is never read
    EXPECT_EQ(t->LineTable[0], LineRecord{});
    EXPECT_EQ(t->PointTable[0], PointRecord{});
    EXPECT_EQ(t->TextStrings[0], "");
}

INSTANTIATE_TEST_SUITE_P(Cases, OneOverCapacity,
                         testing::Values(OverCase{"Lines", MaxLines + 1, 1, 1, 1},
                                         OverCase{"Arcs", 1, MaxArcs + 1, 1, 1},
                                         OverCase{"Texts", 1, 1, MaxTexts + 1, 1},
                                         OverCase{"Points", 1, 1, 1, MaxPoints + 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(JwcReader, OverflowIsNeverClearedByTheReader) {
    // The drawing itself is valid and small; the flag from before is enough to have it refused. A
    // caller that reads several drawings must set the flag back to 0 before each read.
    overflow = 1;
    read(oneOfEach(0));
    EXPECT_EQ(overflow, 1);
    EXPECT_TRUE(countersUntouched());
}

// What a damaged or foreign file must leave behind. A variant of -1 means the bytes are not a
// drawing at all, and 1 means the read broke off. The flag countersSet tells whether all the
// header blocks were there.
struct BrokenCase {
    const char* name;
    Bytes bytes;
    int variant;
    int overflow;
    bool countersSet;
};

// The first n bytes of a drawing. The min keeps resize from growing a shorter drawing with zero
// bytes.
Bytes prefix(const JwcComposer& c, std::size_t n) {
    Bytes b = c.bytes();
    b.resize(std::min(n, b.size()));
    return b;
}

std::vector<BrokenCase> brokenCases() {
    // The short variant makes failures visible: a broken read reports 1, which is also the number
    // of the long variant, so only a drawing of variant 0 shows the difference.
    const JwcComposer good = oneOfEach(0);
    Bytes wrongCase = good.bytes();
    wrongCase[0] = 'J';
    // The identification takes 20 bytes, so 19 are no drawing but 20 are a broken one. In
    // "CountsLie" 200 lines need 4400 bytes, while only 22 + 2304 follow the header, so the read
    // runs out even after taking in the names block. A count of 10000.5 exceeds the capacity of
    // 10000, as it is compared without dropping the fraction.
    return {
        {"Empty", {}, -1, 0, false},
        {"NineteenBytes", prefix(good, 19), -1, 0, false},
        {"IdentificationOnly", prefix(good, 20), 1, 0, false},
        {"IdentificationCaseDiffers", wrongCase, -1, 0, false},
        {"EndsInBlockA", prefix(good, 300), 1, 0, false},
        {"EndsInBlockC", prefix(good, 700), 1, 0, false},
        {"EndsInTheLines", prefix(good, 2389 + 11), 1, 0, true},
        {"CountsLie", JwcComposer().line(0, 0, 1, 1).field(2, "200").bytes(), 1, 0, true},
        {"NegativeCount", JwcComposer().field(3, "-1").bytes(), 1, 0, false},
        {"FractionOverCapacity", JwcComposer().field(2, "10000.5").bytes(), 0, 1, false},
        {"TextLengthZero", JwcComposer().text(0, 0, 1, 0, "a").field(63, "4000:0000").bytes(), 1, 0,
         true},
    };
}

class BrokenFile : public JwcReader, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, EndsAsTheFailureTableSays) {
    const auto& c = GetParam();
    read(c.bytes);
    EXPECT_EQ(variant, c.variant);
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_EQ(!countersUntouched(), c.countersSet);
    if (c.variant == -1) {
        EXPECT_EQ(t->HeaderLines[0], "before");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFile, testing::ValuesIn(brokenCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(JwcReader, WhatWasReadBeforeAnEarlyEndStays) {
    JwcComposer c = JwcComposer().line(1, 1, 2, 2).line(3, 3, 4, 4).line(5, 5, 6, 6);
    // The counter comes from the header and not from the records read, so LineLast is 2 although
    // only slots 0 and 1 were filled. After a broken read a counter may point past the last record
    // that was stored.
    read(prefix(c, 2389 + 2 * 22 + 21)); // the third line lacks one byte
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(t->LineLast, 2);
    EXPECT_FLOAT_EQ(t->LineTable[1].x1, 3);
    EXPECT_EQ(t->LineTable[2], LineRecord{});
    EXPECT_EQ(t->HeaderLines[62], "4000:0000");
}

// Every prefix of a valid drawing, from nothing to the whole file. What each prefix must give is
// worked out from where each part of the file ends: a part is read exactly when it is whole.
class EveryPrefix : public JwcReader, public testing::WithParamInterface<int> {
  protected:
    // Puts everything checkPrefix looks at back to its starting value, as one test runs thousands
    // of reads on the same tables and the reader does not clear old records. Three slots of each
    // table are enough because the drawing has at most two elements of a kind.
    void resetTables() {
        SetUp();
        for (int i = 0; i < 3; ++i) {
            t->LineTable[i] = {}, t->ArcTable[i] = {}, t->TextTable[i] = {}, t->PointTable[i] = {};
            t->TextStrings[i].clear();
        }
        variant = 99;
    }
    void checkPrefix(std::size_t n);

    // The members from here on are initialised in the order they are declared, and each uses
    // earlier ones: the drawing needs v, the bytes need the drawing, and each offset needs the one
    // before. Keep that order when adding or moving any.
    const int v = GetParam();
    const JwcComposer drawing = JwcComposer()
                                    .variant(v)
                                    .line(1, 1, 2, 2)
                                    .line(3, 3, 4, 4)
                                    .circle(5, 5, 1)
                                    .text(0, 0, 1, 0, "ab")
                                    .text(0, 0, 1, 0, "cde")
                                    .point(6, 6, 0, 1)
                                    .point(7, 7, 0, 1);
    const Bytes whole = drawing.bytes();
    const std::size_t lines = v == 0 ? 2389 : 2421;
    // Worked through for the short variant: lines at 2389, arcs at 2433, texts at 2465, the text
    // area at 2513, points at 2520, end at 2544. A change to the drawing above must be followed
    // here.
    const std::size_t arcs = lines + 2 * 22, texts = arcs + 32, area = texts + 2 * 24;
    // "ab" and "cde", each with a terminator byte.
    const std::size_t points = area + 3 + 4;
    const std::size_t end = points + 2 * 12; // then only the names block
};

void EveryPrefix::checkPrefix(std::size_t n) {
    if (n < 20) {
        EXPECT_EQ(variant, -1);
        EXPECT_EQ(t->HeaderLines[0], "before");
        EXPECT_TRUE(countersUntouched());
        return;
    }
    // The names block is taken from the end of whatever is there, so once the points are whole
    // the read succeeds.
    EXPECT_EQ(variant, n >= end ? v : 1);
    EXPECT_EQ(overflow, 0);
    // 40 bytes of identification and variant mark plus 64 of free text make 104. The first header
    // block is whole at 400 bytes and the third at 800.
    EXPECT_EQ(t->HeaderLines[1] != "before", n >= 104);
    EXPECT_EQ(t->HeaderLines[2] == "2", n >= 400);
    // The text area starts at 4000:0000 and holds 3 + 4 = 7 bytes, which gives this end address.
    EXPECT_EQ(t->HeaderLines[63] == "4000:0007", n >= 800);
    EXPECT_EQ(!countersUntouched(), n >= 800);
    if (n >= 800) {
        EXPECT_EQ(t->LineLast, 1);
    }
    // Each comparison must hold in both directions: the value is there once the part is whole, and
    // absent while even one byte is missing. A record filled in halfway would fail for the
    // prefixes that end inside it.
    EXPECT_EQ(t->LineTable[0].x1 == 1, n >= lines + 22);
    EXPECT_EQ(t->LineTable[1].x1 == 3, n >= lines + 44);
    EXPECT_EQ(t->ArcTable[0].cx == 5, n >= arcs + 32);
    EXPECT_EQ(t->TextTable[1].textAddress == 0x40000003, n >= texts + 48);
    EXPECT_EQ(t->TextStrings[0] == "ab", n >= area + 3);
    EXPECT_EQ(t->TextStrings[1] == "cde", n >= area + 7);
    EXPECT_EQ(t->PointTable[0].x == 6, n >= points + 12);
    EXPECT_EQ(t->PointTable[1].x == 7, n >= points + 24);
}

TEST_P(EveryPrefix, EndsWhereTheFailureTableSays) {
    // The names block of 2304 bytes follows the points directly. If this fails, the offsets above
    // do not match the composed file and every expectation below would be wrong, so the test stops
    // here.
    ASSERT_EQ(whole.size(), end + 2304);
    // The upper bound is included, so the last round reads the complete file: 4848 bytes for the
    // short variant and 32 more for the long one.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        resetTables();
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        read(part);
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        checkPrefix(n);
        // One wrong offset would fail for a great many prefixes, so the first failing prefix ends
        // the loop and its trace names the length.
        if (HasFailure()) break;
    }
}

// For variant 1 a broken read and a good one report the same number, so there only the header,
// counter and element checks tell how far the read came.
INSTANTIATE_TEST_SUITE_P(BothVariants, EveryPrefix, testing::Values(0, 1));

class JwcReaderFile : public JwcReader {
  protected:
    // The folder must be declared before dir, which is a reference to the path it owns.
    const test::TempFolder folder{"reader"};
    const std::filesystem::path& dir = folder.path();
};

TEST_F(JwcReaderFile, ReadsAFileLikeItsBytes) {
    const auto path = (dir / "図面.jwc").string();
    ASSERT_TRUE(oneOfEach(1).writeFile(path));
    READFIRST(path, *t, variant, overflow);
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(t->TextStrings[0], "3000");
    EXPECT_EQ(t->PointTable[0], (PointRecord{7, 8, 0x28, 5, {}}));
}

// A file far larger than memory (sparse here) that is no drawing is refused from its first
// bytes: it is neither loaded nor taken for a broken drawing.
TEST_F(JwcReaderFile, HugeFileThatIsNoDrawingIsRefusedUnread) {
    const auto path = dir / "huge.jwc";
    // The text is exactly 20 bytes, the length of the identification, so the decision can be made
    // without touching the zero bytes that follow.
    std::ofstream(path) << "not a drawing at all";
    std::error_code error;
    std::filesystem::resize_file(path, std::uintmax_t{2} << 40, error);
    if (error) GTEST_SKIP() << "no sparse file of 2 TiB here: " << error.message();
    READFIRST(path.string(), *t, variant, overflow);
    EXPECT_EQ(variant, -1);
    EXPECT_TRUE(countersUntouched());
    EXPECT_EQ(t->HeaderLines[0], "before");
}

TEST_F(JwcReaderFile, MissingFileOrFolderIsABrokenRead) {
    // Neither path yields any bytes, yet the result is 1 and not the -1 of an empty byte vector: a
    // file that cannot be read counts as a failed read, not as a foreign file.
    for (const auto& path : {dir / "missing.jwc", dir}) {
        variant = 99;
        READFIRST(path.string(), *t, variant, overflow);
        EXPECT_EQ(variant, 1) << path;
        EXPECT_TRUE(countersUntouched());
        EXPECT_EQ(t->HeaderLines[0], "before");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.jwc"));
}

// A drawing fed through a pipe, in two pieces with a pause between, reads as the same drawing.
TEST_F(JwcReaderFile, DrawingThroughAPipeReadsLikeTheFile) {
    const auto file = (dir / "d.jwc").string();
    ASSERT_TRUE(oneOfEach(0).writeFile(file));
    const auto bytes = oneOfEach(0).bytes();
    const auto pipe = dir / "pipe.jwc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a named pipe for writing waits until someone opens it for reading, so the writer
    // needs its own thread while READFIRST opens the other end here.
    std::thread writer([&] {
        std::FILE* f = std::fopen(pipe.c_str(), "wb");
        const std::size_t half = bytes.size() / 2;
        std::fwrite(bytes.data(), 1, half, f);
        // Without the flush the first half could stay in the stream's buffer and go out together
        // with the second. The pause then lets the reader find the pipe empty while the writer is
        // still there, which it must not take for the end of the file.
        std::fflush(f);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::fwrite(bytes.data() + half, 1, bytes.size() - half, f);
        std::fclose(f);
    });
    READFIRST(pipe.string(), *t, variant, overflow);
    // The thread uses bytes and pipe by reference, so it has to finish before they go out of
    // scope.
    writer.join();
    auto fromFile = std::make_unique<DrawingTables>();
    std::int16_t fileVariant = 99;
    int fileOverflow = 0;
    READFIRST(file, *fromFile, fileVariant, fileOverflow);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(variant, fileVariant);
    EXPECT_EQ(t->LineLast, fromFile->LineLast);
    EXPECT_EQ(t->LineTable[0], fromFile->LineTable[0]);
    EXPECT_EQ(t->TextStrings[0], fromFile->TextStrings[0]);
    EXPECT_EQ(t->PointTable[0], fromFile->PointTable[0]);
    EXPECT_EQ(t->LayerNames, fromFile->LayerNames);
}

// A /proc file tells no length; its text is read and found to be no drawing, not a broken one.
TEST_F(JwcReaderFile, ProcFileIsReadAndRefusedAsNoDrawing) {
    // On Linux this text begins with "Name:", which differs from the identification at the first
    // byte, so the answer is -1 and not a broken read.
    READFIRST("/proc/self/status", *t, variant, overflow);
    EXPECT_EQ(variant, -1);
    EXPECT_TRUE(countersUntouched());
}

// Bytes that are no drawing on a pipe whose writer stays: refused from their first bytes, without
// waiting for an end that does not come.
TEST_F(JwcReaderFile, NoDrawingOnAnOpenPipeIsRefusedFromItsFirstBytes) {
    const auto pipe = dir / "pipe.jwc";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // On Linux, opening a pipe for both reading and writing returns at once without a partner. As
    // this descriptor stays open during the read, the reader meets no end of file after the junk.
    const int writer = ::open(pipe.c_str(), O_RDWR); // a writer that never closes
    const std::string junk = "not a drawing at all, and more is coming";
    // The 40 bytes fit into the pipe's buffer, so this write finishes before there is a reader.
    // They are also more than the 20 bytes of identification the reader needs for its decision.
    ASSERT_EQ(::write(writer, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
    const auto start = std::chrono::steady_clock::now();
    READFIRST(pipe.string(), *t, variant, overflow);
    const auto took = std::chrono::steady_clock::now() - start;
    ::close(writer);
    EXPECT_EQ(variant, -1);
    EXPECT_TRUE(countersUntouched());
    EXPECT_LT(took, std::chrono::seconds(10)); // the time limit for a silent pipe is 20 s
}

} // namespace
} // namespace kestrel
