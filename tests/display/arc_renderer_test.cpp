// Chords of circles, arcs and ellipses: their counts by pixel size, their steps and ends.
#include "display/arc_renderer.h"
#include "platform/surface_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kestrel {
namespace {

constexpr float CX = 50, CY = 20;

// With a pixel pair of 2 one drawing unit is one pixel, so radii read as pixels.
struct ChordCountCase {
    float radiusPx;
    std::size_t chords;
};

class ChordCountTest : public ::testing::TestWithParam<ChordCountCase> {};

TEST_P(ChordCountTest, FullCircleHasTheChordsOfItsRow) {
    const ChordCountCase& c = GetParam();
    RecordingSurface s;
    ViewState v;
    DRAWEN(s, v, CX, CY, c.radiusPx, 10000, 0, 0, 0, 15, 1, 2);
    const auto& seg = s.segments();
    ASSERT_EQ(seg.size(), c.chords);
    // Starts and closes on the tilt axis, each chord joining the next.
    EXPECT_FLOAT_EQ(seg.front().x1, CX + c.radiusPx);
    EXPECT_FLOAT_EQ(seg.front().y1, -CY);
    EXPECT_NEAR(seg.back().x2, CX + c.radiusPx, 1e-3);
    EXPECT_NEAR(seg.back().y2, -CY, 1e-3);
    for (std::size_t i = 1; i < seg.size(); ++i) {
        EXPECT_EQ(seg[i].x1, seg[i - 1].x2);
        EXPECT_EQ(seg[i].y1, seg[i - 1].y2);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ChordCountTest,
                         ::testing::Values(ChordCountCase{1, 6}, ChordCountCase{7.9f, 6},
                                           ChordCountCase{8, 8}, ChordCountCase{18, 8},
                                           ChordCountCase{18.5f, 12}, ChordCountCase{50, 12},
                                           ChordCountCase{50.5f, 24}, ChordCountCase{100, 24},
                                           ChordCountCase{100.5f, 36}, ChordCountCase{150, 36},
                                           ChordCountCase{150.5f, 48}, ChordCountCase{200, 48},
                                           ChordCountCase{200.5f, 60}, ChordCountCase{5000, 60}));

TEST(ArcRendererTest, CurveUnderOnePixelIsAPointAtItsCentre) {
    RecordingSurface s;
    ViewState v;
    // 0.4 pixels at a pixel pair of 0.5 is a radius of 0.1 drawing units.
    DRAWEN(s, v, CX, CY, 0.1f, 10000, 30, 60, 0, 4.5f, 1, 0.5f);
    EXPECT_TRUE(s.segments().empty());
    ASSERT_EQ(s.points().size(), 1u);
    EXPECT_EQ(s.points()[0].x, CX);
    EXPECT_EQ(s.points()[0].y, -CY);
    EXPECT_EQ(s.points()[0].colour, 5);
}

// The point of parameter t degrees, worked out independently in double precision.
struct Pt {
    double x, y;
};
Pt ellipsePoint(double r, double flatness, double tiltDeg, double tDeg) {
    const double rad = 3.14159265358979 / 180;
    const double u = r * std::cos(tDeg * rad), w = flatness / 10000 * r * std::sin(tDeg * rad);
    const double ct = std::cos(tiltDeg * rad), st = std::sin(tiltDeg * rad);
    return {CX + u * ct - w * st, CY + u * st + w * ct};
}

struct ArcCase {
    const char* name;
    float radiusPx, flatness, start, end, tilt;
    std::vector<double> params; // parameters of the chord ends, in degrees, in drawing order
};

class ArcTest : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcTest, ChordsRunThroughTheStepsBetweenTheEnds) {
    const ArcCase& c = GetParam();
    RecordingSurface s;
    ViewState v;
    DRAWEN(s, v, CX, CY, c.radiusPx, c.flatness, c.start, c.end, c.tilt, 15, 1, 2);
    const auto& seg = s.segments();
    const std::size_t chords = c.params.empty() ? 0 : c.params.size() - 1;
    ASSERT_EQ(seg.size(), chords);
    for (std::size_t i = 0; i < chords; ++i) {
        SCOPED_TRACE(i);
        const Pt a = ellipsePoint(c.radiusPx, c.flatness, c.tilt, c.params[i]);
        const Pt b = ellipsePoint(c.radiusPx, c.flatness, c.tilt, c.params[i + 1]);
        EXPECT_NEAR(seg[i].x1, a.x, 2e-3);
        EXPECT_NEAR(seg[i].y1, -a.y, 2e-3);
        EXPECT_NEAR(seg[i].x2, b.x, 2e-3);
        EXPECT_NEAR(seg[i].y2, -b.y, 2e-3);
    }
}

std::vector<double> steps(double from, double to, double by) {
    std::vector<double> p;
    for (double t = from; t <= to + 1e-9; t += by) p.push_back(t);
    return p;
}

std::vector<double> join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcTest,
    ::testing::Values(
        ArcCase{"AcrossParameterZero", 40, 10000, 350, 10, 0, {350, 360, 370}},
        ArcCase{"AcrossZeroSmallCircle", 10, 10000, 300, 30, 0, {300, 315, 360, 390}},
        ArcCase{"BothEndsInOneStepIsOneChord", 40, 10000, 95, 100, 0, {95, 100}},
        ArcCase{"EndsBetweenSteps", 40, 10000, 10, 100, 0, {10, 30, 60, 90, 100}},
        // An end exactly on a step belongs to the step it starts: a last chord of zero length.
        ArcCase{"EndOnAStepAddsAZeroChord", 40, 10000, 10, 90, 0, {10, 30, 60, 90, 90}},
        ArcCase{"EqualAnglesDrawTheFullCurveFromTheTiltAxis", 40, 10000, 45, 45, 0,
                steps(0, 360, 30)},
        ArcCase{"EllipseTiltedUpright", 40, 5000, 0, 0, 90, steps(0, 360, 30)},
        ArcCase{"TiltedEllipticArc", 60, 2500, 20, 80, 30, {20, 30, 45, 60, 75, 80}},
        ArcCase{"FlatnessZeroRunsAlongTheAxis", 40, 0, 0, 0, 45, steps(0, 360, 30)},
        ArcCase{"EndBeyondTwoTurnsStopsAtTheSecondTurn", 40, 10000, 100, 800, 0,
                join({100}, steps(120, 720, 30))},
        ArcCase{"StartBelowZeroDrawsNothing", 40, 10000, -10, 50, 0, {}},
        ArcCase{"StartAtTwoTurnsDrawsNothing", 40, 10000, 720, 750, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcRendererTest, UprightEllipseHasItsLongAxisVertical) {
    RecordingSurface s;
    ViewState v;
    DRAWEN(s, v, CX, CY, 40, 5000, 0, 0, 90, 15, 1, 2);
    const auto& seg = s.segments();
    ASSERT_EQ(seg.size(), 12u);
    EXPECT_NEAR(seg[0].x1, CX, 1e-4); // parameter 0: the end of the upright axis
    EXPECT_NEAR(seg[0].y1, -(CY + 40), 1e-4);
    EXPECT_NEAR(seg[2].x2, CX - 20, 1e-4); // parameter 90: half as far across
    EXPECT_NEAR(seg[2].y2, -CY, 1e-4);
}

TEST(ArcRendererTest, DashedCircleRestartsItsPatternOnEveryChord) {
    RecordingSurface s;
    ViewState v;
    // Radius 60 pixels: 24 chords of 2 * 60 * sin(7.5 degrees) = 15.66 pixels, each two
    // whole type 2 periods and a tail fraction of 0.61, so three dashes.
    DRAWEN(s, v, CX, CY, 60, 10000, 0, 0, 0, 15, 2, 2);
    const auto& seg = s.segments();
    ASSERT_EQ(seg.size(), 72u);
    for (int chord = 0; chord < 24; ++chord) {
        const Pt a = ellipsePoint(60, 10000, 0, chord * 15.0);
        EXPECT_NEAR(seg[3 * chord].x1, a.x, 2e-3);
        EXPECT_NEAR(seg[3 * chord].y1, -a.y, 2e-3);
    }
}

TEST(ArcRendererTest, SmallDashedCircleComesOutSolid) {
    RecordingSurface s;
    ViewState v;
    // Radius 5 pixels: six chords of 5 pixels, under type 3's solid threshold of 8.
    DRAWEN(s, v, CX, CY, 5, 10000, 0, 0, 0, 15, 3, 2);
    EXPECT_EQ(s.segments().size(), 6u);
}

} // namespace
} // namespace kestrel
