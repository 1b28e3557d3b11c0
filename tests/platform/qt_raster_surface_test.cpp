// The raster preview's pixels: palette, line ends, dots, XOR boxes, text placement, clipping.
#include "platform/qt/qt_preview_painting.h"
#include "platform/qt/qt_raster_surface.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRect>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// Draws on a raster surface through its public calls and checks the result by reading the image
// back pixel by pixel. Most tests first make world coordinates equal to device pixels, so that
// expected positions can be written as plain pixel numbers, then draw, then ask for the image. The
// picture is reduced to the rectangle of its non-black pixels, sampled at chosen points, or
// compared byte for byte with another picture. The later tests look at redraws that begin with a
// clear and end when the image is read, and use the surface's counts of painted and kept frames to
// tell which way a picture came about.
QT_BEGIN_NAMESPACE
// Readable failures: x,y widthxheight.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace kestrel {
namespace {

// World coordinates made equal to device pixels.
void pixels(QtRasterSurface& s) {
    // A window as large as the surface gives a scale of 1 with the origin at the top left. The
    // mapping outlasts a clear, so one call before the first drawing is enough.
    s.setWindow(0, 0, float(s.width()), float(s.height()));
}

QRgb rgb(int r, int g, int b) {
    // qRgb sets alpha to 255, as pixel() reports for an opaque image, so whole values can be
    // compared without masking.
    return qRgb(r, g, b);
}

// The smallest rectangle holding every pixel that differs from black.
QRect inkBox(const QImage& im) {
    // Starts as a null rectangle, which a union ignores, so the first inked pixel sets the box. A
    // wholly black picture leaves it null, and callers test for that with isNull().
    QRect box;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != rgb(0, 0, 0)) box |= QRect(x, y, 1, 1);
    return box;
}

bool sameBytes(const QImage& a, const QImage& b) {
    // The sizes are compared first because memcmp reads as many bytes from b as a holds. Comparing
    // raw memory is stricter than comparing colours: a change in an unused byte of a pixel also
    // counts.
    return a.size() == b.size() && a.sizeInBytes() == b.sizeInBytes() &&
           std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
}

// The 16 colours as the display table gives them.
struct PaletteCase {
    int number;
    QRgb expected;
};

class PaletteTest : public testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteTest, LinesAndBackgroundShowTheTableColour) {
    QtRasterSurface s(40, 20);
    pixels(s);
    // The background colour shows once clear() fills with it, so the two calls belong in this
    // order. Opposite corners are read to show that the fill reaches the whole 40 by 20 surface.
    s.setBackground(GetParam().number);
    s.clear();
    EXPECT_EQ(s.image().pixel(0, 0), GetParam().expected);
    EXPECT_EQ(s.image().pixel(39, 19), GetParam().expected);
    // The background must differ from the pen, or the check below would pass with no line drawn.
    // Colour 0 is therefore drawn on 15 and each other colour on 0.
    s.setBackground(GetParam().number == 0 ? 15 : 0);
    s.clear();
    s.line(2, 10, 30, 10, GetParam().number);
    // Column 16 is the middle of the line from 2 to 30, so this does not depend on how its ends
    // are drawn.
    EXPECT_EQ(s.image().pixel(16, 10), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    AllSixteen, PaletteTest,
    testing::Values(PaletteCase{0, rgb(0, 0, 0)}, PaletteCase{1, rgb(128, 128, 128)},
                    PaletteCase{2, rgb(0, 0, 128)}, PaletteCase{3, rgb(0, 0, 255)},
                    PaletteCase{4, rgb(128, 0, 0)}, PaletteCase{5, rgb(255, 0, 0)},
                    PaletteCase{6, rgb(128, 0, 128)}, PaletteCase{7, rgb(255, 0, 255)},
                    PaletteCase{8, rgb(0, 128, 0)}, PaletteCase{9, rgb(0, 255, 0)},
                    PaletteCase{10, rgb(0, 128, 128)}, PaletteCase{11, rgb(0, 255, 255)},
                    PaletteCase{12, rgb(128, 128, 0)}, PaletteCase{13, rgb(255, 255, 0)},
                    PaletteCase{14, rgb(192, 192, 192)}, PaletteCase{15, rgb(255, 255, 255)}));

TEST(RasterSurfaceTest, ColourNumbersOutsideThePaletteWrapRatherThanReadPastIt) {
    QtRasterSurface s(40, 20);
    pixels(s);
    s.line(0, 5, 39, 5, 17);   // 17 - 16 = 1, grey
    // A negative number tells wrapping from a plain remainder: in C++ -1 % 16 is -1, which would
    // index before the table.
    s.line(0, 10, 39, 10, -1); // 15, white
    EXPECT_EQ(s.image().pixel(20, 5), rgb(128, 128, 128));
    EXPECT_EQ(s.image().pixel(20, 10), rgb(255, 255, 255));
}

TEST(RasterSurfaceTest, ClearFillsTheWholeSurfaceAndStartsBlack) {
    QtRasterSurface s(630, 448);
    EXPECT_EQ(s.width(), 630);
    EXPECT_EQ(s.height(), 448);
    // Nothing has been cleared or drawn yet, so this is the state the constructor leaves.
    EXPECT_TRUE(inkBox(s.image()).isNull());
    s.setBackground(13);
    s.clear();
    EXPECT_EQ(s.image().pixel(0, 0), rgb(255, 255, 0));
    EXPECT_EQ(s.image().pixel(629, 447), rgb(255, 255, 0));
}

struct LineCase {
    const char* name;
    // Whole numbers, since the test casts them to int to find the end pixels. The ends may come in
    // either order.
    float x1, y1, x2, y2;
};

class LineEndTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineEndTest, BothEndPixelsAreSetAndNothingBeyond) {
    const LineCase& c = GetParam();
    // The default surface is 630 by 448, so the Corners case, ending at 629, 447, reaches its last
    // pixel.
    QtRasterSurface s;
    pixels(s);
    s.line(c.x1, c.y1, c.x2, c.y2, 15);
    const QImage& im = s.image();
    // The end pixels are checked apart from the box, because a line along the opposite diagonal
    // would fill the same box.
    EXPECT_EQ(im.pixel(int(c.x1), int(c.y1)), rgb(255, 255, 255));
    EXPECT_EQ(im.pixel(int(c.x2), int(c.y2)), rgb(255, 255, 255));
    const int l = int(std::min(c.x1, c.x2)), t = int(std::min(c.y1, c.y2));
    const int r = int(std::max(c.x1, c.x2)), b = int(std::max(c.y1, c.y2));
    // A QRect made from two points includes both, so Horizontal, from 10 to 100, expects a box 91
    // wide and 1 high.
    const QRect expected(QPoint(l, t), QPoint(r, b));
    EXPECT_EQ(inkBox(im), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, LineEndTest,
    testing::Values(LineCase{"Horizontal", 10, 20, 100, 20}, LineCase{"Leftward", 100, 30, 10, 30},
                    LineCase{"Vertical", 50, 10, 50, 200}, LineCase{"Upward", 60, 200, 60, 10},
                    LineCase{"Shallow", 10, 20, 100, 57}, LineCase{"Steep", 300, 400, 290, 100},
                    LineCase{"Diagonal", 5, 5, 45, 45}, LineCase{"OnePixel", 7, 9, 7, 9},
                    LineCase{"Corners", 0, 0, 629, 447}),
    [](const testing::TestParamInfo<LineCase>& i) { return i.param.name; });

TEST(RasterSurfaceTest, WorldCoordinatesMapThroughTheWindow) {
    // The full view of a 420-wide sheet: x 0..420 over 630 pixels, y -298.38..0 over 448.
    QtRasterSurface s(630, 448);
    // The two axes have their own scales: 630 / 420 = 1.5 across and 448 / 298.38, about 1.5014,
    // down.
    s.setWindow(0, -298.38f, 420, 0);
    s.line(10, -100, 100, -100, 15);
    // 10 and 100 units are 15 and 150 pixels; -100 is 448 - 100 * 448 / 298.38 = 297.86.
    const QImage& im = s.image();
    // 297.86 must round to row 298; cutting off the fraction would give 297.
    EXPECT_EQ(inkBox(im), QRect(QPoint(15, 298), QPoint(150, 298)));
}

TEST(RasterSurfaceTest, LinesFarBeyondTheSurfaceAreCutNotLost) {
    QtRasterSurface s;
    pixels(s);
    s.line(-1e9f, 100, 1e9f, 100, 15);
    s.line(200, -3e8f, 200, 5e8f, 9);
    // Carried on past its nearer end, this line would pass through 0,0. The last check below finds
    // that pixel black, so the line was not stretched onto the surface.
    s.line(-1e30f, -1e30f, -1e29f, -1e29f, 15); // wholly outside
    // A NaN fails every ordered comparison, so range tests alone may not catch it. The call must
    // return and leave the pixels checked below as they are.
    s.line(std::nanf(""), 0, 10, 10, 15);
    const QImage& im = s.image();
    // 37 * 17 = 629, so the samples include both the first and the last column.
    for (int x = 0; x < 630; x += 37)
        EXPECT_EQ(im.pixel(x, 100), x == 200 ? rgb(0, 255, 0) : rgb(255, 255, 255)) << x;
    EXPECT_EQ(im.pixel(200, 0), rgb(0, 255, 0));
    EXPECT_EQ(im.pixel(200, 447), rgb(0, 255, 0));
    // The level line spans the full width and the upright one the full height, so together their
    // box is the whole surface.
    EXPECT_EQ(inkBox(im), QRect(0, 0, 630, 448));
    EXPECT_EQ(im.pixel(0, 0), rgb(0, 0, 0));
}

// Ends so far out that the visible part is lost in the rounding of a cut measured from them.
struct FarLineCase {
    const char* name;
    // Near 1e30 neighbouring floats lie about 7.6e22 apart, so a distance measured from such an
    // end cannot tell one pixel of the surface from another.
    float x1, y1, x2, y2;
    QRect ink;
};

class FarLineTest : public testing::TestWithParam<FarLineCase> {};

TEST_P(FarLineTest, LineAcrossTheSurfaceIsDrawnAcrossIt) {
    const FarLineCase& c = GetParam();
    QtRasterSurface s;
    pixels(s);
    s.line(c.x1, c.y1, c.x2, c.y2, 15);
    EXPECT_EQ(inkBox(s.image()), c.ink);
}

// The slanted line runs at 45 degrees from 100,100 and leaves through the bottom row, 447, which
// makes 447 - 100 + 1 = 348 pixels each way. The level and upright cases must fill the surface
// from edge to edge.
INSTANTIATE_TEST_SUITE_P(
    FarEnds, FarLineTest,
    testing::Values(FarLineCase{"BothEndsFarOut", -1e30f, 100, 1e30f, 100, QRect(0, 100, 630, 1)},
                    FarLineCase{"OneEndFarOut", -1.5e30f, 100, 1e12f, 100, QRect(0, 100, 630, 1)},
                    FarLineCase{"Upright", 300, 1e30f, 300, -1e30f, QRect(300, 0, 1, 448)},
                    FarLineCase{"SlantedToAnEndInside", 1e30f, 1e30f, 100, 100,
                                QRect(100, 100, 348, 348)}),
    [](const testing::TestParamInfo<FarLineCase>& i) { return i.param.name; });

TEST(RasterSurfaceTest, LinesStayInsideASmallerViewport) {
    QtRasterSurface s(100, 100);
    s.setWindow(0, 0, 50, 50);
    // Window and viewport are both 50 units, so the scale stays 1 while half the surface lies
    // outside the viewport. Column 60, for instance, is on the surface but must stay black.
    s.setViewport(0, 0, 50, 50);
    s.line(0, 10, 100, 10, 15); // world 100 maps to device 100, beyond the viewport
    // The viewport's right edge is exclusive: columns 0 to 49 are lit and 50 is not.
    EXPECT_EQ(inkBox(s.image()), QRect(0, 10, 50, 1));
}

TEST(RasterSurfaceTest, CuttingALineToTheViewportMovesNoneOfItsPixels) {
    // The same lines on a surface large enough to hold them whole (device = world + 200)
    // and on one whose viewport is a small box (device = world): inside the box every pixel
    // must agree.
    QtRasterSurface whole(700, 700);
    // 700 units over 700 pixels is a scale of 1, shifted by 200. The lines below lie between -150
    // and 340, which is device 50 to 540, so none of them is cut here.
    whole.setWindow(-200, -200, 500, 500);
    QtRasterSurface boxed(300, 300);
    boxed.setWindow(50, 60, 130, 150);
    boxed.setViewport(50, 60, 130, 150);
    // A fixed seed draws the same 400 lines on each run, so a failure can be repeated. The
    // multiplication wraps, which is well defined for unsigned numbers.
    std::uint32_t seed = 7;
    // Eighths of a pixel: exact in both mappings, so both round every end alike.
    auto next = [&] { return float((seed = seed * 1664525u + 1013904223u) >> 21) / 2048.f; };
    for (int i = 0; i < 400; ++i) {
        // The shift by 21 leaves 11 bits, so next() gives k / 2048 from 0 up to but not including
        // 1. The coordinate then lies between -150 and 300, on both sides of the box, and many
        // lines cross an edge of it.
        auto coordinate = [&] { return std::round((-150 + 450 * next()) * 8) / 8; };
        const float x1 = coordinate(), y1 = coordinate(), y2 = coordinate();
        // Each third line ends at most 40 units to the right of its start, which mixes in nearly
        // upright lines. The added distance is whole, so x2 stays on an eighth.
        const float x2 = i % 3 ? coordinate() : x1 + std::round(40 * next());
        whole.line(x1, y1, x2, y2, 15);
        boxed.line(x1, y1, x2, y2, 15);
    }
    int lit = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            // Half open like the viewport: columns 50 to 129 and rows 60 to 149.
            const bool inside = x >= 50 && x < 130 && y >= 60 && y < 150;
            // The offset of 200 finds the same world point on the large surface. Outside the box
            // black is expected, so a line leaking past the viewport fails as well.
            const QRgb expected = inside ? whole.image().pixel(x + 200, y + 200) : rgb(0, 0, 0);
            ASSERT_EQ(boxed.image().pixel(x, y), expected) << x << "," << y;
            lit += expected != rgb(0, 0, 0);
        }
    // Guards against an empty success: two black pictures would agree everywhere.
    EXPECT_GT(lit, 500);
}

TEST(RasterSurfaceTest, PointSetsOnePixelRoundedToTheNearest) {
    QtRasterSurface s;
    pixels(s);
    // One coordinate rounds down and the other up, so neither cutting off nor always rounding up
    // would pass.
    s.point(12.4f, 12.6f, 11);
    EXPECT_EQ(inkBox(s.image()), QRect(12, 13, 1, 1));
    EXPECT_EQ(s.image().pixel(12, 13), rgb(0, 255, 255));
}

TEST(RasterSurfaceTest, DotIsAFilledCircleOfItsRadius) {
    // Two device pixels in world units, as the display passes it for points.
    QtRasterSurface s(630, 448);
    s.setWindow(0, -298.38f, 420, 0);
    // Taking a difference removes the window's origin and leaves a length: 2 * 420 / 630, about
    // 1.33 units.
    const float twoPixels = s.deviceToWorldX(2) - s.deviceToWorldX(0);
    s.dot(s.deviceToWorldX(100), s.deviceToWorldY(200), twoPixels, 13);
    const QImage& im = s.image();
    // Centre 100 and radius 2 cover columns 98 to 102, five pixels, and likewise rows 198 to 202.
    EXPECT_EQ(inkBox(im), QRect(98, 198, 5, 5));
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}, {-1, 1}, {2, 0}, {0, -2}, {-2, 0}, {0, 2}})
        EXPECT_EQ(im.pixel(100 + dx, 200 + dy), rgb(255, 255, 0)) << dx << "," << dy;
}

struct BoxCase {
    const char* name;
    float x1, y1, x2, y2;
};

class XorBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(XorBoxTest, DrawnTwiceLeavesTheImageUnchangedByteForByte) {
    const BoxCase& c = GetParam();
    QtRasterSurface s;
    pixels(s);
    // Something under the box in several colours, with text.
    for (int i = 0; i < 40; ++i) s.line(float(i * 15), 0, float(600 - i * 7), 447, i % 16);
    s.setBackground(0);
    s.setFontHeight(16);
    s.text("\x93\xfa\x96\x7b abc", 120, 90, 0, 13);
    // A deep copy, so that drawing the box cannot reach the pixels kept for comparison.
    const QImage before = s.image().copy();
    s.xorRect(c.x1, c.y1, c.x2, c.y2, 8);
    // Without this, a box that draws nothing would pass the test of being undone.
    EXPECT_FALSE(sameBytes(before, s.image())) << "the box must show";
    s.xorRect(c.x1, c.y1, c.x2, c.y2, 8);
    EXPECT_TRUE(sameBytes(before, s.image()));
}

// In Flat and Thin two opposite sides fall on the same pixels. XORing both would cancel them and
// show nothing, so such a box has to be drawn as one line. PartlyOutside and HugeCorner have sides
// off the surface, and the same part must be cut both times.
INSTANTIATE_TEST_SUITE_P(
    Boxes, XorBoxTest,
    testing::Values(BoxCase{"Ordered", 100, 80, 300, 200}, BoxCase{"Reversed", 300, 200, 100, 80},
                    BoxCase{"OverText", 110, 85, 200, 120}, BoxCase{"Flat", 50, 60, 400, 60},
                    BoxCase{"Thin", 70, 10, 70, 300}, BoxCase{"PartlyOutside", -50, -40, 80, 90},
                    BoxCase{"HugeCorner", 20, 30, 1e9f, 1e9f}),
    [](const testing::TestParamInfo<BoxCase>& i) { return i.param.name; });

TEST(RasterSurfaceTest, XorBoxShowsDarkGreenOnBlackAndItsComplementOnWhite) {
    QtRasterSurface s(200, 100);
    pixels(s);
    s.xorRect(10, 10, 50, 40, 8);
    const QImage& black = s.image();
    EXPECT_EQ(inkBox(black), QRect(QPoint(10, 10), QPoint(50, 40)));
    // Every corner once: a corner drawn by two sides would cancel itself out.
    for (auto [x, y] : {std::pair{10, 10}, {50, 10}, {10, 40}, {50, 40}, {30, 10}, {10, 25}})
        EXPECT_EQ(black.pixel(x, y), rgb(0, 128, 0)) << x << "," << y;
    EXPECT_EQ(black.pixel(30, 25), rgb(0, 0, 0)) << "hollow";
    s.setBackground(15);
    s.clear();
    s.xorRect(10, 10, 50, 40, 8);
    // White XOR dark green: 255 ^ 0 = 255 for red and blue, and 255 ^ 128 = 127 for green.
    EXPECT_EQ(s.image().pixel(10, 10), rgb(255, 127, 255));
}

TEST(RasterSurfaceTest, BoxFromACornerToItselfDrawsNothing) {
    QtRasterSurface s(100, 100);
    pixels(s);
    // A box flat in one direction must show as a line, but one with no extent in either direction
    // leaves not even a single pixel.
    s.xorRect(40, 40, 40, 40, 8);
    EXPECT_TRUE(inkBox(s.image()).isNull());
}

struct TextCase {
    const char* name;
    // Counts quarter turns: 0 runs right, 1 up, 2 left and 3 down, so the odd ones are upright.
    int direction;
    // Which side of the point the cell lies on, in device axes (y down).
    int sx, sy;
    // Small texts keep their pixels; large ones are painted by Qt.
    int F = 20, px = 300, py = 220;
};

class TextCornerTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextCornerTest, InkLiesInTheTurnedCellAtThePoint) {
    const TextCase& c = GetParam();
    const int F = c.F, px = c.px, py = c.py;
    QtRasterSurface s;
    pixels(s);
    s.setFontHeight(F);
    s.text("\x93\xfa\x96\x7b", px, py, c.direction, 15); // 日本, two full-width characters
    const QRect ink = inkBox(s.image());
    // Stops here on an empty picture, because the edges of a null rectangle would make the
    // distances below meaningless.
    ASSERT_FALSE(ink.isNull());
    // Along the text: two cells of at most F each; across: one line of the font.
    const QFontMetricsF fm(previewFont(F));
    // For F = 20 the length allowed is 2 * 20 + 2 = 42 pixels. The width across comes from the
    // metrics of the preview font, since ascent plus descent may exceed F.
    const int along = 2 * F + 2, across = int(std::ceil(fm.ascent() + fm.descent())) + 1;
    const bool turned = c.direction % 2 == 1;
    const int w = turned ? across : along, h = turned ? along : across;
    // The point itself belongs to the cell. When the cell lies to the left it ends at px: with px
    // = 300 and w = 42 it covers columns 259 to 300.
    const QRect cell = QRect(c.sx > 0 ? px : px - w + 1, c.sy > 0 ? py : py - h + 1, w, h);
    EXPECT_TRUE(cell.contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // The ink starts near the corner, not somewhere inside a larger box.
    const int nearX = c.sx > 0 ? ink.left() - px : px - ink.right();
    const int nearY = c.sy > 0 ? ink.top() - py : py - ink.bottom();
    // A third of the height leaves room for the blank margin within a glyph's cell: 6 pixels for F
    // = 20 and 40 for F = 120.
    EXPECT_LE(nearX, F / 3);
    EXPECT_LE(nearY, F / 3);
    // The longer side is measured, so the check holds for upright texts too. At F = 20 it asks for
    // 30 pixels, more than one full-width character can fill.
    EXPECT_GE(std::max(ink.width(), ink.height()), F * 3 / 2) << "two characters of height F";
}

// At F = 120 a text is up to 242 pixels long. From the default y of 220 it would run off the top
// going up and past row 447 going down, so LargeUp starts at 400 and LargeDown at 20.
INSTANTIATE_TEST_SUITE_P(Directions, TextCornerTest,
                         testing::Values(TextCase{"Right", 0, +1, +1}, TextCase{"Up", 1, +1, -1},
                                         TextCase{"Left", 2, -1, -1}, TextCase{"Down", 3, -1, +1},
                                         TextCase{"LargeRight", 0, +1, +1, 120, 300, 220},
                                         TextCase{"LargeUp", 1, +1, -1, 120, 300, 400},
                                         TextCase{"LargeLeft", 2, -1, -1, 120, 300, 220},
                                         TextCase{"LargeDown", 3, -1, +1, 120, 300, 20}),
                         [](const testing::TestParamInfo<TextCase>& i) { return i.param.name; });

TEST(RasterSurfaceTest, ATextStartingOffTheSurfaceShowsItsTail) {
    QtRasterSurface s;
    pixels(s);
    s.setFontHeight(20);
    // Six full-width characters from x = -80: the last two reach into the surface.
    s.text("\x93\xfa\x96\x7b\x93\xfa\x96\x7b\x93\xfa\x96\x7b", -80, 100, 0, 15);
    const QRect ink = inkBox(s.image());
    ASSERT_FALSE(ink.isNull());
    // Each character is 20 wide, so the fifth covers columns 0 to 19 and the sixth 20 to 39. Ink
    // beyond column 30 therefore shows that the sixth is there too.
    EXPECT_LE(ink.left(), 6) << "the fifth character starts at x = 0";
    EXPECT_GE(ink.right(), 30);
    EXPECT_LE(ink.right(), 41);
}

TEST(RasterSurfaceTest, TextHeightFollowsTheFontHeightAndLeavesTheBackground) {
    QtRasterSurface s;
    pixels(s);
    s.setBackground(4);
    s.clear();
    s.setFontHeight(12);
    EXPECT_EQ(s.fontHeight(), 12);
    s.text("\x93\xfa", 100, 100, 0, 15); // 日
    // The height changes between two texts of one picture, so each must be painted with the height
    // in force when it was called, even if the painting waits until the image is read.
    s.setFontHeight(36);
    s.text("\x93\xfa", 300, 100, 0, 15);
    const QImage& im = s.image();
    // Measures from the first to the last row with a pixel unlike the background, in a strip 60
    // columns wide that holds one of the texts. With no ink it returns -1 - 1000 + 1 = -1000,
    // which fails the lower bounds.
    auto inkHeight = [&](int x0) {
        int top = 1000, bottom = -1;
        for (int y = 90; y < 200; ++y)
            for (int x = x0; x < x0 + 60; ++x)
                if (im.pixel(x, y) != rgb(128, 0, 0)) top = std::min(top, y), bottom = y;
        return bottom - top + 1;
    };
    // 日 fills most of its em square: between 0.6 and 1.0 of the height.
    EXPECT_GE(inkHeight(100), 7);
    EXPECT_LE(inkHeight(100), 12);
    // 0.6 * 36 = 21.6, rounded to 22; for the smaller text 0.6 * 12 = 7.2 gives the 7 above.
    EXPECT_GE(inkHeight(300), 22);
    EXPECT_LE(inkHeight(300), 36);
    EXPECT_EQ(im.pixel(100, 100), rgb(128, 0, 0)) << "transparent background at the corner";
    EXPECT_EQ(im.pixel(300, 100), rgb(128, 0, 0));
}

TEST(RasterSurfaceTest, ShiftJisTextNeedsAJapaneseFont) {
    QFontMetricsF fm(previewFont(20));
    // 0x65E5 is the code point of 日. If the font lacks it, the text tests would measure a
    // substitute glyph, so this failure explains theirs.
    EXPECT_TRUE(fm.inFontUcs4(0x65E5))
        << "no Japanese font: " << QFontInfo(previewFont(20)).family().toStdString();
    // CP932's 0x5C is a backslash and 0x87 0x40 the circled one: both must draw.
    QtRasterSurface s;
    pixels(s);
    s.setFontHeight(20);
    s.text("\x5c\x87\x40", 10, 10, 0, 15);
    EXPECT_FALSE(inkBox(s.image()).isNull());
}

TEST(RasterSurfaceTest, PaintingGoesOnAfterTheImageIsRead) {
    QtRasterSurface s(100, 100);
    pixels(s);
    s.line(0, 10, 99, 10, 15);
    EXPECT_EQ(s.image().pixel(50, 10), rgb(255, 255, 255));
    s.line(0, 20, 99, 20, 9);
    EXPECT_EQ(s.image().pixel(50, 20), rgb(0, 255, 0));
    // The first line must survive the second round of painting: without a clear, new calls add to
    // the picture already read.
    EXPECT_EQ(s.image().pixel(50, 10), rgb(255, 255, 255));
}

// A redraw: cleared, two lines, a dot and a text, the second line where `x` says.
void redraw(QtRasterSurface& s, float x) {
    // The clear starts a new picture, and the calls after it are what the surface can compare with
    // those of the last one.
    s.clear();
    s.line(2, 2, 60, 2, 15);
    // The x position is the sole difference between two redraws, so a test can change one call
    // among otherwise equal ones.
    s.line(x, 5, x, 35, 12);
    s.dot(50, 20, 3, 10);
    s.setFontHeight(12);
    s.text("AB", 10, 20, 0, 14);
}

// The same picture painted on a fresh surface: what any redraw must leave.
QImage freshly(float x) {
    // Must have the size of the surfaces it is compared with, or sameBytes fails before looking at
    // a pixel.
    QtRasterSurface s(70, 40);
    pixels(s);
    redraw(s, x);
    return s.image().copy();
}

TEST(HeldRedrawTest, TheSameCallsAgainKeepThePictureAndChangedOnesPaintIt) {
    QtRasterSurface s(70, 40);
    pixels(s);
    redraw(s, 20);
    // Reading the image is what completes the redraw. It has to happen before the next clear, so
    // that there is a finished picture to keep.
    EXPECT_TRUE(sameBytes(s.image(), freshly(20)));
    redraw(s, 20);
    EXPECT_TRUE(sameBytes(s.image(), freshly(20)));
    // The second redraw repeats the first call for call, so its picture is kept and not painted.
    EXPECT_EQ(s.framesKept(), 1);
    redraw(s, 21); // one piece moved by a pixel
    EXPECT_TRUE(sameBytes(s.image(), freshly(21)));
    // The first and third redraws were painted. Those made by freshly() count on their own
    // surfaces.
    EXPECT_EQ(s.framesPainted(), 2);
}

TEST(HeldRedrawTest, AnythingDrawnOverThePictureMakesTheNextRedrawPaintAgain) {
    QtRasterSurface s(70, 40);
    pixels(s);
    redraw(s, 20);
    // Read for its effect: the picture is completed here, so the box and the line below fall on a
    // finished picture and not into the redraw.
    s.image();
    s.xorRect(5, 5, 30, 30, 8); // a zoom box left on the picture
    s.line(0, 39, 69, 39, 9);   // and a line drawn without a clear
    redraw(s, 20);
    EXPECT_TRUE(sameBytes(s.image(), freshly(20)));
    // The calls equal those of the first redraw, but the pixels no longer do, so equal calls alone
    // must not be enough to keep a picture.
    EXPECT_EQ(s.framesKept(), 0);
}

TEST(HeldRedrawTest, CallsBeforeTheMappingChangesKeepTheirPlace) {
    QtRasterSurface s(70, 40);
    pixels(s);
    s.clear();
    s.line(2, 2, 60, 2, 15);
    // 35 by 20 units over 70 by 40 pixels. The line before this was called at a scale of 1 and
    // must be mapped by that, though nothing has been read yet.
    s.setWindow(0, 0, 35, 20); // twice the scale from here on
    s.line(2, 5, 20, 5, 12);
    const QImage& im = s.image();
    // Under the later window the first line would lie on row 4, leaving this pixel black.
    EXPECT_EQ(im.pixel(60, 2), rgb(255, 255, 255)) << "drawn at the scale of its time";
    // The second line ends at 20 * 2 = 40 on row 5 * 2 = 10; the black pixel at 45 shows that it
    // goes no further.
    EXPECT_EQ(im.pixel(40, 10), paletteQColor(12).rgb());
    EXPECT_EQ(im.pixel(45, 10), rgb(0, 0, 0));
}

TEST(HeldRedrawTest, APictureTakenEarlierIsLeftAsItWas) {
    QtRasterSurface s(70, 40);
    pixels(s);
    redraw(s, 20);
    const QImage taken = s.image(); // shares the pixels until the surface paints again
    // A deep copy holds the expected bytes, since `taken` may share its memory with the surface
    // and would change along with it.
    const QImage before = taken.copy();
    // Painting must first part from the shared pixels; writing into them in place would alter the
    // picture the caller already holds.
    redraw(s, 30);
    EXPECT_TRUE(sameBytes(s.image(), freshly(30)));
    EXPECT_TRUE(sameBytes(taken, before));
}

// Redraws that begin as the kept picture's calls do and then part from them: each must be
// painted whole, and leave what it leaves on a fresh surface.
struct PartingCase {
    const char* name;
    // Makes the calls that follow a clear. The test does the clearing itself, so that both
    // surfaces start alike.
    std::function<void(QtRasterSurface&)> calls;
};

// The cases below write most of these calls out again with one change. A change here has to be
// repeated there, or a case would part from the kept picture earlier than its name says.
void keptCalls(QtRasterSurface& s) {
    s.line(2, 2, 60, 2, 15);
    s.dot(50, 20, 3, 10);
    s.setFontHeight(12);
    s.text("AB", 10, 20, 0, 14);
    s.line(30, 5, 30, 35, 12);
}

class PartingRedrawTest : public testing::TestWithParam<PartingCase> {};

TEST_P(PartingRedrawTest, IsPaintedAsOnAFreshSurface) {
    const PartingCase& c = GetParam();
    QtRasterSurface s(70, 40), fresh(70, 40);
    pixels(s), pixels(fresh);
    s.clear();
    keptCalls(s);
    // Completes the first picture, so that the next redraw has something to be compared with.
    s.image();
    s.clear();
    c.calls(s);
    fresh.clear();
    c.calls(fresh);
    EXPECT_TRUE(sameBytes(s.image(), fresh.image()));
    EXPECT_EQ(s.framesKept(), 0);
    // One frame for the kept calls and one for the case's own; a partial match must not count as a
    // kept frame.
    EXPECT_EQ(s.framesPainted(), 2);
}

// The Nothing case is a bare clear: no call differs from the kept ones, yet the old picture must
// go.
INSTANTIATE_TEST_SUITE_P(Redraws, PartingRedrawTest,
                         testing::Values(PartingCase{"Nothing", [](QtRasterSurface&) {}},
                                         PartingCase{"FewerCalls",
                                                     [](QtRasterSurface& s) {
                                                         // A true beginning of the kept calls: each call
                                                         // matches, so the difference shows only when the
                                                         // image is read and calls are still missing.
                                                         s.line(2, 2, 60, 2, 15);
                                                         s.dot(50, 20, 3, 10);
                                                     }},
                                         PartingCase{"MoreCalls",
                                                     [](QtRasterSurface& s) {
                                                         keptCalls(s);
                                                         // Comes after the whole kept list has matched, so a
                                                         // match that is complete so far must still be given
                                                         // up.
                                                         s.point(5, 30, 9);
                                                     }},
                                         PartingCase{"OtherLastLine",
                                                     [](QtRasterSurface& s) {
                                                         s.line(2, 2, 60, 2, 15);
                                                         s.dot(50, 20, 3, 10);
                                                         s.setFontHeight(12);
                                                         s.text("AB", 10, 20, 0, 14);
                                                         // Parts at the very last call, when the earlier
                                                         // calls have already been matched; those must be
                                                         // painted too.
                                                         s.line(31, 5, 31, 35, 12);
                                                     }},
                                         PartingCase{"OtherTextBytes",
                                                     [](QtRasterSurface& s) {
                                                         s.line(2, 2, 60, 2, 15);
                                                         s.dot(50, 20, 3, 10);
                                                         s.setFontHeight(12);
                                                         // As long as the kept text and in the same place, so
                                                         // the bytes themselves must be compared.
                                                         s.text("AC", 10, 20, 0, 14);
                                                         s.line(30, 5, 30, 35, 12);
                                                     }},
                                         PartingCase{"LongerText",
                                                     [](QtRasterSurface& s) {
                                                         s.line(2, 2, 60, 2, 15);
                                                         s.dot(50, 20, 3, 10);
                                                         s.setFontHeight(12);
                                                         // Begins with the kept text's bytes, so the length
                                                         // must count as well.
                                                         s.text("ABC", 10, 20, 0, 14);
                                                         s.line(30, 5, 30, 35, 12);
                                                     }},
                                         PartingCase{"OtherFontHeight",
                                                     [](QtRasterSurface& s) {
                                                         s.line(2, 2, 60, 2, 15);
                                                         s.dot(50, 20, 3, 10);
                                                         // The text call below is the same as the kept one;
                                                         // the difference lies in the height set before it.
                                                         s.setFontHeight(14);
                                                         s.text("AB", 10, 20, 0, 14);
                                                         s.line(30, 5, 30, 35, 12);
                                                     }},
                                         PartingCase{"DotInsteadOfLine",
                                                     [](QtRasterSurface& s) {
                                                         // Shares its first two numbers, 2 and 2, and its
                                                         // colour with the kept line, so the kind of call has
                                                         // to be part of the comparison.
                                                         s.dot(2, 2, 3, 15);
                                                         s.dot(50, 20, 3, 10);
                                                         s.setFontHeight(12);
                                                         s.text("AB", 10, 20, 0, 14);
                                                         s.line(30, 5, 30, 35, 12);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
