// Line types cut into pieces of whole device pixels, the off-view test and very long lines.
#include "display/line_renderer.h"
#include "display/palette_colour.h"
#include "platform/surface_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

using Pieces = std::vector<std::pair<float, float>>; // from, to in pixels along the line

struct PatternCase {
    const char* name;
    float lineType;
    float lengthPx;
    Pieces expected;
    float ux = 1, uy = 0; // direction of the line in the drawing
};

// Four pixels per drawing unit, so that pixel lengths differ from drawing lengths.
constexpr float PixelPair = 0.5f;
constexpr float PxPerUnit = 2 / PixelPair;
constexpr float X0 = 1, Y0 = 2;

class LinePatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(LinePatternTest, PiecesLieAtTheirPixelOffsets) {
    const PatternCase& c = GetParam();
    RecordingSurface s;
    ViewState v;
    const float len = c.lengthPx / PxPerUnit;
    DRAWSEN(s, v, X0, Y0, X0 + c.ux * len, Y0 + c.uy * len, 7, wholeLineType(c.lineType),
            PixelPair);
    ASSERT_EQ(s.segments().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const auto& seg = s.segments()[i];
        const float a = c.expected[i].first / PxPerUnit, b = c.expected[i].second / PxPerUnit;
        SCOPED_TRACE(i);
        EXPECT_NEAR(seg.x1, X0 + c.ux * a, 1e-4);
        EXPECT_NEAR(seg.y1, -(Y0 + c.uy * a), 1e-4);
        EXPECT_NEAR(seg.x2, X0 + c.ux * b, 1e-4);
        EXPECT_NEAR(seg.y2, -(Y0 + c.uy * b), 1e-4);
        EXPECT_EQ(seg.colour, 7);
    }
}

const Pieces Type7At52 = {{0, 7},   {10, 13.5}, {16.5, 20}, {23, 30},
                          {30, 37}, {40, 43.5}, {46.5, 50}, {53, 52}};

INSTANTIATE_TEST_SUITE_P(
    LineTypes, LinePatternTest,
    ::testing::Values(
        PatternCase{"Solid", 1, 100, {{0, 100}}},
        PatternCase{"Type2BelowEightIsSolid", 2, 7.9f, {{0, 7.9f}}},
        PatternCase{"Type2AtEightDashAndShortTail", 2, 8, {{0, 3}, {6, 8}}},
        PatternCase{"Type2TailBelowHalfRunsToTheEnd", 2, 13, {{0, 3}, {6, 9}, {12, 13}}},
        PatternCase{"Type3TailOfHalfIsADash", 3, 12, {{0, 4}, {8, 12}}},
        PatternCase{"Type4NoWholePeriodOneDash", 4, 9, {{0, 5}}},
        PatternCase{"Type4TwoPeriods", 4, 21, {{0, 5}, {10, 15}, {20, 21}}},
        PatternCase{"Type9LikeType2", 9, 8, {{0, 3}, {6, 8}}},
        PatternCase{"Type5BelowSixteenIsSolid", 5, 15.5f, {{0, 15.5f}}},
        PatternCase{
            "Type5AtSixteenOneCentredPattern", 5, 16, {{0, 2.5f}, {6.5f, 9.5f}, {13.5f, 16}}},
        PatternCase{"Type5Centred", 5, 29, {{0, 9}, {13, 16}, {20, 29}}},
        PatternCase{
            "Type5OnePeriodAndZeroTail", 5, 30, {{0, 9.5f}, {13.5f, 16.5f}, {20.5f, 30}, {30, 30}}},
        PatternCase{
            "Type5ShortTailRunsSolid", 5, 40, {{0, 9.5f}, {13.5f, 16.5f}, {20.5f, 30}, {30, 40}}},
        PatternCase{"Type6PeriodAndPatternTail",
                    6,
                    52,
                    {{0, 9}, {13, 17}, {21, 30}, {30, 39}, {43, 47}, {51, 52}}},
        PatternCase{"Type7BelowTwentyIsSolid", 7, 19.5f, {{0, 19.5f}}},
        PatternCase{
            "Type7AtTwentyOneCentredPattern", 7, 20, {{0, 2}, {5, 8.5f}, {11.5f, 15}, {18, 20}}},
        PatternCase{"Type7PeriodAndPatternTail", 7, 52, Type7At52},
        PatternCase{"Type8LikeType7", 8, 52, Type7At52},
        PatternCase{"DashesFollowASlantedLineBackwards", 3, 12, {{0, 4}, {8, 12}}, -0.6f, 0.8f},
        PatternCase{"ChainFollowsASlantedLine",
                    6,
                    52,
                    {{0, 9}, {13, 17}, {21, 30}, {30, 39}, {43, 47}, {51, 52}},
                    0.8f,
                    -0.6f},
        PatternCase{"ZeroLengthIsOneSegment", 5, 0, {{0, 0}}},
        PatternCase{"TypeZeroDrawsNothing", 0, 50, {}},
        PatternCase{"TypeTenDrawsNothing", 10, 50, {}},
        PatternCase{"NoWholeTypeDrawsNothing", 2.5f, 50, {}},
        PatternCase{"NegativeTypeDrawsNothing", -1, 50, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineRendererTest, PatternLengthsStayInPixelsWhateverTheZoom) {
    // The same 52-pixel type 6 line at two zoom levels gives the same pixel offsets.
    for (const float pixelPair : {2.0f, 0.125f}) {
        RecordingSurface s;
        ViewState v;
        const float len = 52 * pixelPair / 2;
        DRAWSEN(s, v, 0, 0, len, 0, 15, 6, pixelPair);
        ASSERT_EQ(s.segments().size(), 6u);
        EXPECT_NEAR(s.segments()[3].x2 * 2 / pixelPair, 39, 1e-3);
        EXPECT_NEAR(s.segments()[4].x1 * 2 / pixelPair, 43, 1e-3);
    }
}

// Colours given as numbers (the arcs', the texts') reach the line as palette numbers.
TEST(LineRendererTest, ColourIsRoundedHalvesAwayFromZero) {
    RecordingSurface s;
    ViewState v;
    for (const float colour : {4.5f, 4.49f, 12.5f})
        DRAWSEN(s, v, 0, 0, 1, 1, paletteColour(colour), 1, 2);
    ASSERT_EQ(s.segments().size(), 3u);
    EXPECT_EQ(s.segments()[0].colour, 5);
    EXPECT_EQ(s.segments()[1].colour, 4);
    EXPECT_EQ(s.segments()[2].colour, 13);
}

// A view of x 100..163 and drawing y 0..44.8: ten device pixels per drawing unit.
struct OffViewCase {
    const char* name;
    ZoomStep zoomState;
    float x1, y1, x2, y2;
    bool drawn;
};

class OffViewTest : public ::testing::TestWithParam<OffViewCase> {};

TEST_P(OffViewTest, OnlyAZoomSkipsLinesWithAllFourCoordinatesOutside) {
    const OffViewCase& c = GetParam();
    RecordingSurface s;
    s.setWindow(100, -44.8f, 163, 0);
    ViewState v;
    v.ZoomState = c.zoomState;
    DRAWSEN(s, v, c.x1, c.y1, c.x2, c.y2, 15, 1, 0.2f);
    if (!c.drawn) {
        EXPECT_TRUE(s.segments().empty());
        return;
    }
    // Drawn in full: the surface clips.
    ASSERT_EQ(s.segments().size(), 1u);
    EXPECT_EQ(s.segments()[0].x1, c.x1);
    EXPECT_EQ(s.segments()[0].y2, -c.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, OffViewTest,
    ::testing::Values(
        OffViewCase{"CornerToCornerAcrossTheViewSkippedWhileZooming", ZoomStep::Stretching, 90, 50,
                    170, -5, false},
        OffViewCase{"FarAwaySkippedInStateOne", ZoomStep::FirstCornerFixed, -500, 900, -400, 800,
                    false},
        OffViewCase{"NothingSkippedWhenIdle", ZoomStep::Idle, -500, 900, -400, 800, true},
        OffViewCase{"CornerToCornerDrawnWhenIdle", ZoomStep::Idle, 90, 50, 170, -5, true},
        OffViewCase{"OneXInsideIsDrawn", ZoomStep::Stretching, 120, 50, 170, -5, true},
        OffViewCase{"OneYInsideIsDrawn", ZoomStep::Stretching, 90, 50, 170, 20, true},
        OffViewCase{"EndOnTheViewEdgeIsInside", ZoomStep::Stretching, 163, 50, 170, -5, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pixels along x from the view's left edge, for a view of 630 device pixels over 1 unit.
float px(float x) {
    return x * 630;
}

// How far the line reaches out on both sides of a view one unit wide.
class LongPatternTest : public ::testing::TestWithParam<float> {};

TEST_P(LongPatternTest, PatternTooLongForThePeriodCounterIsCutInsideTheView) {
    RecordingSurface s;
    s.setWindow(0, -0.710429f, 1, 0);
    ViewState v;
    v.ZoomState = ZoomStep::Stretching;
    const float pixelPair = 2.0f / 630;
    // At 10,000 twelve million pixels long: two million periods of type 2.
    const float far = GetParam();
    DRAWSEN(s, v, -far, 0.3f, far, 0.3f, 15, 2, pixelPair);
    const auto& seg = s.segments();
    ASSERT_GE(seg.size(), 104u);
    ASSERT_LE(seg.size(), 106u);
    EXPECT_NEAR(px(seg.front().x1), 0, 1e-2);
    for (std::size_t i = 0; i < seg.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(px(seg[i].x1), 6.0f * i, 1e-2);
        const float length = px(seg[i].x2) - px(seg[i].x1);
        EXPECT_TRUE(std::fabs(length - 3) < 1e-2 || std::fabs(length) < 1e-2) << length;
        EXPECT_LE(px(seg[i].x2), 630.01f);
        EXPECT_FLOAT_EQ(seg[i].y1, -0.3f);
    }
}

// 1e30: the view is lost in the rounding of a cut measured from either end.
INSTANTIATE_TEST_SUITE_P(Reach, LongPatternTest, ::testing::Values(10000.0f, 1e30f));

// Lines crossing a zoomed view one unit wide, each with a coordinate in range so that the
// off-view test keeps it: a through point, a direction and the reach before and after it.
struct NearViewCase {
    const char* name;
    float lineType, cx, cy, ux, uy, before, after;
};

class NearViewTest : public ::testing::TestWithParam<NearViewCase> {};

// The pieces whose device box meets the surface, with a pixel to spare.
std::vector<RecordingSurface::Segment> onSurface(const RecordingSurface& s) {
    std::vector<RecordingSurface::Segment> kept;
    for (const auto& g : s.segments()) {
        const float ax = s.worldToDeviceX(g.x1), bx = s.worldToDeviceX(g.x2);
        const float ay = s.worldToDeviceY(g.y1), by = s.worldToDeviceY(g.y2);
        if (std::max(ax, bx) >= -1 && std::min(ax, bx) <= 631 && std::max(ay, by) >= -1 &&
            std::min(ay, by) <= 449)
            kept.push_back(g);
    }
    return kept;
}

TEST_P(NearViewTest, ZoomedViewLeavesOutOnlyPiecesOffTheSurface) {
    const NearViewCase& c = GetParam();
    const float x1 = c.cx - c.before * c.ux, y1 = c.cy - c.before * c.uy;
    const float x2 = c.cx + c.after * c.ux, y2 = c.cy + c.after * c.uy;
    const float pixelPair = 2.0f / 630;
    RecordingSurface zoomed, idle;
    zoomed.setWindow(0, -0.710429f, 1, 0);
    idle.setWindow(0, -0.710429f, 1, 0);
    ViewState v;
    v.ZoomState = ZoomStep::Stretching;
    DRAWSEN(zoomed, v, x1, y1, x2, y2, 15, wholeLineType(c.lineType), pixelPair);
    v.ZoomState = ZoomStep::Idle;
    DRAWSEN(idle, v, x1, y1, x2, y2, 15, wholeLineType(c.lineType), pixelPair);
    const auto want = onSurface(idle), got = onSurface(zoomed);
    ASSERT_GT(want.size(), 10u);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].x1, want[i].x1);
        EXPECT_EQ(got[i].y1, want[i].y1);
        EXPECT_EQ(got[i].x2, want[i].x2);
        EXPECT_EQ(got[i].y2, want[i].y2);
    }
    // The periods far from the view are not cut at all.
    EXPECT_LT(zoomed.segments().size(), idle.segments().size() / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NearViewTest,
    ::testing::Values(NearViewCase{"DashesAcross", 2, 0.5f, 0.3f, 1, 0, 50, 50},
                      NearViewCase{"DashesFromInside", 4, 0.2f, 0.4f, 1, 0, 0, 80},
                      NearViewCase{"DashesEndingInside", 3, 0.7f, 0.2f, -1, 0.001f, 60, 0},
                      NearViewCase{"ChainSlanted", 5, 0.5f, 0.35f, 1, 0.003f, 30, 70},
                      NearViewCase{"ChainSteep", 6, 0.5f, 0.35f, 0.005f, -1, 40, 60},
                      NearViewCase{"DotsBackwards", 7, 0.4f, 0.5f, -0.9998f, 0.02f, 20, 45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineRendererTest, TooLongPatternMissingTheViewDrawsNothing) {
    RecordingSurface s;
    s.setWindow(0, -0.710429f, 1, 0);
    ViewState v; // idle: the off-view test is off, the cut still keeps to the view
    DRAWSEN(s, v, -10000, 5, 10000, 5, 15, 7, 2.0f / 630);
    EXPECT_TRUE(s.segments().empty());
}

TEST(LineRendererTest, LineWithoutFiniteEndsDrawsNothing) {
    RecordingSurface s;
    ViewState v;
    DRAWSEN(s, v, NAN, 0, 10, 0, 15, 1, 2);
    DRAWSEN(s, v, 0, 0, INFINITY, 0, 15, 3, 2);
    EXPECT_TRUE(s.segments().empty());
}

} // namespace
} // namespace kestrel
