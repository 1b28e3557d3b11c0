// Text placement in four directions, font heights, frames, vertical writing, the stroke font.
#include "display/half_width.h"
#include "display/text_renderer.h"
#include "platform/surface_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kestrel {
namespace {

// What the recorded surface must hold after the call: one text, a frame of four segments, or an
// empty log.
enum class Shown { text, frame, nothing };

// The first eight numbers are passed to DRAWMOJI and the rest is what the surface must have
// recorded. How ax to by are read depends on shown, so a text case fills only ax and ay and leaves
// bx and by at 0.
struct TextCase {
    const char* name;
    float x1, y1, x2, y2, h, pixelPair;
    float stroke, vertical;
    Shown shown;
    // text: the corner in surface coordinates, direction and font; frame: T1 and T2 (drawing)
    // and the surface's font afterwards (12 before the call)
    float ax, ay, bx, by;
    // direction is checked only for text cases, font for text and frame cases; the cases that draw
    // nothing leave both at 0.
    int direction = 0, font = 0;
};

class TextPlacementTest : public ::testing::TestWithParam<TextCase> {};

// The tolerance absorbs float rounding in sums such as 20 + 0.872 * 10. End points are compared in
// order, so a segment drawn from its other end fails.
void expectSegment(const RecordingSurface::Segment& s, float x1, float y1, float x2, float y2) {
    EXPECT_NEAR(s.x1, x1, 1e-4);
    EXPECT_NEAR(s.y1, y1, 1e-4);
    EXPECT_NEAR(s.x2, x2, 1e-4);
    EXPECT_NEAR(s.y2, y2, 1e-4);
}

// Surface and glyph tables are new for each case, so a font height or a scale from one case cannot
// leak into the next.
TEST_P(TextPlacementTest, DrawnAsItsDirectionAndSizeSay) {
    const TextCase& c = GetParam();
    RecordingSurface s;
    GlyphTables g;
    DRAWMOJI(s, g, c.x1, c.y1, c.x2, c.y2, c.h, 11, "ABC", c.stroke, c.vertical, c.pixelPair);
    // The cell width is expected after every outcome, even for texts and frames that use no stroke
    // glyph.
    EXPECT_EQ(g.GlyphCellWidth, 120);
    switch (c.shown) {
    case Shown::nothing:
        EXPECT_TRUE(s.log().empty());
        break;
    case Shown::text:
        ASSERT_EQ(s.texts().size(), 1u);
        EXPECT_TRUE(s.segments().empty());
        EXPECT_EQ(s.texts()[0].sjis, "ABC");
        // For a text, ax and ay are already surface coordinates and are compared as they stand;
        // the frame branch negates y itself.
        EXPECT_NEAR(s.texts()[0].x, c.ax, 1e-4);
        EXPECT_NEAR(s.texts()[0].y, c.ay, 1e-4);
        EXPECT_EQ(s.texts()[0].direction, c.direction);
        EXPECT_EQ(s.texts()[0].fontHeight, c.font);
        EXPECT_EQ(s.texts()[0].colour, 11);
        break;
    case Shown::frame:
        EXPECT_TRUE(s.texts().empty());
        // Shows whether a font was set before the frame was drawn: 12 means the call left it
        // alone, 9 means it was set from the text height first.
        EXPECT_EQ(s.fontHeight(), c.font);
        ASSERT_EQ(s.segments().size(), 4u);
        // The order is part of the check: base line, start to T1, T1 to T2, T2 to the end. Drawing
        // y grows upward and surface y downward, hence the minus signs.
        expectSegment(s.segments()[0], c.x1, -c.y1, c.x2, -c.y2);
        expectSegment(s.segments()[1], c.x1, -c.y1, c.ax, -c.ay);
        expectSegment(s.segments()[2], c.ax, -c.ay, c.bx, -c.by);
        expectSegment(s.segments()[3], c.bx, -c.by, c.x2, -c.y2);
        EXPECT_EQ(s.segments()[0].colour, 11);
        break;
    }
}

// 0.872 of a height of 10 is 8.72; sin and cos of 30 degrees give the slanted frame.
const float C30 = std::sqrt(3.0f) / 2;

// Pixel height is 2 * h / pixelPair: 2 * 10 / 2 = 10 gives font 9, and 2 * 10 / 0.5 = 40 gives 39.
// The limit lies between h 2.49 (4.98 pixels, a frame, font still 12) and 2.5 (5 pixels, font 4).
// Along an axis the offset is 0.872 * h, so y 20 becomes -(20 + 8.72) = -28.72; a slanted frame is
// offset by the full 10. The larger stroke font cases draw nothing because their glyph tables are
// new.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextPlacementTest,
    ::testing::Values(TextCase{"RightwardCornerAboveTheStart", 10, 20, 60, 20, 10, 2, 0, 0,
                               Shown::text, 10, -28.72f, 0, 0, 0, 9},
                      TextCase{"LeftwardIsUpsideDownBelowTheLine", 60, 20, 10, 20, 10, 2, 0, 0,
                               Shown::text, 60, -11.28f, 0, 0, 2, 9},
                      TextCase{"UpwardCornerLeftOfTheStart", 10, 20, 10, 70, 10, 2, 0, 0,
                               Shown::text, 1.28f, -20, 0, 0, 1, 9},
                      TextCase{"DownwardCornerRightOfTheStart", 10, 70, 10, 20, 10, 2, 0, 0,
                               Shown::text, 18.72f, -70, 0, 0, 3, 9},
                      TextCase{"CoincidentEndsAreDirectionTwo", 10, 20, 10, 20, 10, 2, 0, 0,
                               Shown::text, 10, -11.28f, 0, 0, 2, 9},
                      TextCase{"FontIsPixelsLessOneAtAnyZoom", 10, 20, 60, 20, 10, 0.5f, 0, 0,
                               Shown::text, 10, -28.72f, 0, 0, 0, 39},
                      TextCase{"JustUnderFivePixelsIsAFrame", 10, 20, 60, 20, 2.49f, 1, 0, 0,
                               Shown::frame, 10, 20 + 0.872f * 2.49f, 60, 20 + 0.872f * 2.49f, 0,
                               12},
                      TextCase{"FivePixelsIsWritten", 10, 20, 60, 20, 2.5f, 1, 0, 0, Shown::text,
                               10, -(20 + 0.872f * 2.5f), 0, 0, 0, 4},
                      TextCase{"SlantedIsAFrameOfTheFullHeight", 0, 0, 50 * C30, 25, 10, 2, 0, 0,
                               Shown::frame, -5, 10 * C30, 50 * C30 - 5, 25 + 10 * C30, 0, 12},
                      TextCase{"SlantedLeftwardTurnsHalfATurnMore", 0, 0, -50 * C30, -25, 10, 2, 0,
                               0, Shown::frame, 5, -10 * C30, -50 * C30 + 5, -25 - 10 * C30, 0, 12},
                      TextCase{"VerticalUpwardIsAFrame", 10, 20, 10, 70, 10, 2, 0, 32, Shown::frame,
                               1.28f, 20, 1.28f, 70, 0, 9},
                      TextCase{"VerticalRightwardIsAFrame", 10, 20, 60, 20, 10, 2, 0, 32,
                               Shown::frame, 10, 28.72f, 60, 28.72f, 0, 9},
                      TextCase{"StrokeFontDrawsNothing", 10, 20, 60, 20, 10, 2, 16, 0,
                               Shown::nothing, 0, 0, 0, 0},
                      TextCase{"StrokeFontSlantedDrawsNothing", 0, 0, 50 * C30, 25, 10, 2, 16, 0,
                               Shown::nothing, 0, 0, 0, 0},
                      TextCase{"StrokeFontTooSmallIsAFrame", 10, 20, 60, 20, 2, 1, 16, 0,
                               Shown::frame, 10, 21.744f, 60, 21.744f, 0, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// With vertical at 32, a downward base line is written one character per call in direction 0,
// where the upward and rightward ones above give a frame.
TEST(TextRendererTest, VerticalWritingDownwardStacksUprightCharacters) {
    RecordingSurface s;
    GlyphTables g;
    // "A日本": one single-byte and two double-byte characters. F = floor(21) - 1 = 20 pixels,
    // one pixel per half drawing unit, so a pitch of 10 drawing units.
    const std::string text = "A\x93\xFA\x96\x7B";
    DRAWMOJI(s, g, 10, 70, 10, 20, 10.5f, 15, text, 0, 32, 1);
    // Splitting by bytes instead of by characters would give five texts here, and each half of a
    // kanji would be unreadable.
    ASSERT_EQ(s.texts().size(), 3u);
    const char* chars[] = {"A", "\x93\xFA", "\x96\x7B"};
    // The whole column shares x = 10 + 9.156 = 19.156; only y moves, from -70 to -60 and -50.
    const float cornerX = 10 + 0.872f * 10.5f;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.texts()[k].sjis, chars[k]);
        EXPECT_NEAR(s.texts()[k].x, cornerX, 1e-4);
        EXPECT_NEAR(s.texts()[k].y, -70 + 10 * k, 1e-4);
        EXPECT_EQ(s.texts()[k].direction, 0);
        EXPECT_EQ(s.texts()[k].fontHeight, 20);
    }
}

// One surface serves all three calls. The first sets the font to 2 * 10 / 2 - 1 = 9 and the others
// must leave it; the third would make it 19 if the stroke path set a font.
TEST(TextRendererTest, FontHeightStaysAfterFramesAndStrokeTexts) {
    RecordingSurface s;
    GlyphTables g;
    DRAWMOJI(s, g, 0, 0, 50, 0, 10, 15, "A", 0, 0, 2);
    DRAWMOJI(s, g, 0, 0, 50, 30, 10, 15, "B", 0, 0, 2); // slanted: frame
    DRAWMOJI(s, g, 0, 0, 50, 0, 20, 15, "C", 16, 0, 2); // stroke font
    EXPECT_EQ(s.fontHeight(), 9);
}

TEST(TextRendererTest, ColourIsRoundedHalvesAwayFromZero) {
    RecordingSurface s;
    GlyphTables g;
    // 8.5 separates the rounding rules: truncation and rounding halves to even would both give 8.
    DRAWMOJI(s, g, 0, 0, 50, 0, 10, 8.5f, "A", 0, 0, 2);
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_EQ(s.texts()[0].colour, 9);
}

// A stroke font with two glyphs, to show that the stroke path draws what the tables hold.
GlyphTables twoGlyphs() {
    // Rows 0 to 3 hold x1, y1, x2 and y2, and the column is the stroke. Glyph 5 is thus (10, 0) to
    // (10, 200) and (20, 100) to (110, 100).
    GlyphTables g;
    g.GlyphChars[5] = "A";
    g.GlyphStrokes[5][0] = {10, 20}; // x1 of strokes 0 and 1; stroke 2 (x1 0) ends the glyph
    g.GlyphStrokes[5][1] = {0, 100};
    g.GlyphStrokes[5][2] = {10, 110};
    g.GlyphStrokes[5][3] = {200, 100};
    g.GlyphChars[7] = "\xB6"; // half-width KA
    // Row 1 is left at 0, so the single stroke runs from (60, 0) to (60, 200); the x1 of 0 in the
    // next column ends the glyph.
    g.GlyphStrokes[7][0] = {60};
    g.GlyphStrokes[7][2] = {60};
    g.GlyphStrokes[7][3] = {200};
    return g;
}

TEST(TextRendererTest, StrokeFontDrawsGlyphsOfTheHalfWidthText) {
    RecordingSurface s;
    GlyphTables g = twoGlyphs();
    // Full-width A, A, and full-width GA, which turns into KA and the voicing mark: 4 bytes.
    const std::string text = "\x82\x60"
                             "A"
                             "\x83\x4B";
    DRAWMOJI(s, g, 10, 20, 58, 20, 20, 15, text, 16, 0, 2);
    // Four half-width bytes of 120 glyph units make 480, stretched over a base line of 48.
    // Counting the five bytes of the original text would give 0.08.
    EXPECT_FLOAT_EQ(g.GlyphScaleX, 48.0f / 480);
    EXPECT_FLOAT_EQ(g.GlyphScaleY, 0.1f);
    // Cells 0 and 1 draw A's two strokes, cell 2 draws KA; the voicing mark has no glyph.
    const float ox = 10, oy = -(20 + 0.872f * 20);
    ASSERT_EQ(s.segments().size(), 5u);
    expectSegment(s.segments()[0], ox + 1, oy, ox + 1, oy + 20);
    expectSegment(s.segments()[1], ox + 2, oy + 10, ox + 11, oy + 10);
    // A cell is 120 * 0.1 = 12 units wide, so A's stroke at glyph x 10 lands at 12 + 1 = 13 in
    // cell 1.
    expectSegment(s.segments()[2], ox + 13, oy, ox + 13, oy + 20);
    expectSegment(s.segments()[3], ox + 14, oy + 10, ox + 23, oy + 10);
    // Cell 2 starts at 24 and KA's glyph x of 60 adds 6.
    expectSegment(s.segments()[4], ox + 30, oy, ox + 30, oy + 20);
    EXPECT_TRUE(s.texts().empty());
}

TEST(TextRendererTest, StrokeGlyphTurnsWithTheBaseLine) {
    RecordingSurface s;
    GlyphTables g = twoGlyphs();
    // Upward base line of 12 units for one character: glyph x runs up, glyph y to the right.
    DRAWMOJI(s, g, 10, 20, 10, 32, 20, 15, "A", 16, 0, 2);
    const float ox = 10 - 0.872f * 20, oy = 20;
    ASSERT_EQ(s.segments().size(), 2u);
    // Glyph x 10 becomes one unit up the base line, and glyph y from 0 to 200 becomes 20 units to
    // the right.
    expectSegment(s.segments()[0], ox, -(oy + 1), ox + 20, -(oy + 1));
}

TEST(TextRendererTest, GlyphOutsideTheTableDrawsNothing) {
    RecordingSurface s;
    GlyphTables g = twoGlyphs();
    // DISPMOJI is called directly, without DRAWMOJI to work out the scales, so they are set here;
    // a scale of 0 could hide a wrongly drawn stroke.
    g.GlyphScaleX = g.GlyphScaleY = 1;
    // 5.5 would draw A's strokes if it were cut down to glyph 5.
    for (const float glyph : {0.0f, 101.0f, 5.5f, -3.0f}) DISPMOJI(s, g, glyph, 0, 0, 0, 1, 0, 15);
    EXPECT_TRUE(s.segments().empty());
}

// Both strings are Shift-JIS bytes, apart from the name.
struct HalfWidthCase {
    const char* name;
    std::string in, out;
};

class HalfWidthTest : public ::testing::TestWithParam<HalfWidthCase> {};

TEST_P(HalfWidthTest, DoubleByteCharactersWithAOneByteFormTakeIt) {
    const HalfWidthCase& c = GetParam();
    std::string out;
    unsigned char b[2];
    // The loop has no step of its own: halfWidthBytes moves pos past the character it read and
    // returns how many bytes of b it filled.
    for (std::size_t pos = 0; pos < c.in.size();) {
        const int n = halfWidthBytes(c.in, pos, b);
        out.append(reinterpret_cast<const char*>(b), n);
    }
    EXPECT_EQ(out, c.out);
    // The length must agree with the bytes really produced, because the stroke font divides the
    // base line by that count.
    EXPECT_EQ(halfWidthLength(c.in), static_cast<int>(c.out.size()));
}

// A voiced kana stays two bytes but as two characters: 83 4B becomes B6 DE, KA and its mark. The
// lone lead byte checks that nothing is read past the end of the string.
INSTANTIATE_TEST_SUITE_P(
    Texts, HalfWidthTest,
    ::testing::Values(HalfWidthCase{"LatinDigitsAndSymbols",
                                    "\x82\x60\x82\x9A\x82\x4F\x81\x93\x81\x40", "Az0% "},
                      HalfWidthCase{"YenSignBackslashAndTilde", "\x81\x5F\x81\x60", "\\~"},
                      HalfWidthCase{"Katakana", "\x83\x41\x83\x93\x81\x5B", "\xB1\xDD\xB0"},
                      HalfWidthCase{"VoicedAndSemiVoicedKana", "\x83\x4B\x83\x70\x83\x94",
                                    "\xB6\xDE\xCA\xDF\xB3\xDE"},
                      HalfWidthCase{"HiraganaAndKanjiStay", "\x82\xA0\x93\xFA", "\x82\xA0\x93\xFA"},
                      HalfWidthCase{"OneByteTextStays", "AB\xB1", "AB\xB1"},
                      HalfWidthCase{"LoneLeadByteAtTheEndStays", "A\x82", "A\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
