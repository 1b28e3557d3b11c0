// The bird's-eye and parallel views worked by hand: a corner, the vanishing point of verticals,
// the isometric cube; the two-point kind as it always was; the names and pitch limits.
#include "drawing/constants.h"
#include "perspective/projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace kestrel {
namespace {

constexpr float X0 = 300, Y0 = 50; // the eye's vertical line and the ground line on the sheet

Line3DRecord segment(float x1, float y1, float z1, float x2, float y2, float z2) {
    Line3DRecord s;
    s.x1 = x1, s.y1 = y1, s.z1 = z1, s.x2 = x2, s.y2 = y2, s.z2 = z2;
    return s;
}

Projection projection(ViewKind kind, float degrees, float pitchDegrees, float D, float d, float h) {
    ViewParameters v{degrees * PI / 180, D, d, h, kind, pitchDegrees * PI / 180};
    return makeProjection(v, X0, Y0);
}

struct Point2 {
    float x, y;
};

Point2 image(const Projection& p, float X, float Y, float Z) {
    LineRecord out;
    EXPECT_TRUE(projectSegment(p, segment(X, Y, Z, X, Y, Z), out));
    return {out.x1, out.y1};
}

struct BirdCase {
    const char* name;
    float X, Y, Z;
    float x, y;
};

class BirdPointTest : public ::testing::TestWithParam<BirdCase> {};

// Eye at (0, -100, 100) looking down at 45 degrees, so the line of sight runs through the
// building's corner on the ground, 141.42 away. The picture is moved down by the eye height,
// 100, so that the corner stands on the ground line as in the two-point perspective.
TEST_P(BirdPointTest, LandsWhereTheTiltedPlaneSays) {
    const BirdCase& c = GetParam();
    const Point2 at = image(projection(ViewKind::Bird, 0, 45, 0, 100, 100), c.X, c.Y, c.Z);
    EXPECT_NEAR(at.x, c.x, 1e-3);
    EXPECT_NEAR(at.y, c.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BirdPointTest,
    ::testing::Values(
        // The corner lies on the line of sight: the picture's centre, on the ground line.
        BirdCase{"cornerOnLineOfSight", 0, 0, 0, X0, Y0},
        // Level with the eye, 100 ahead: depth 70.71 and 70.71 up the plane, scaled by d.
        BirdCase{"cornerTopAtEyeHeight", 0, 0, 100, X0, Y0 + 100},
        // 50 to the side of the line of sight at depth 141.42: 100 * 50 / 141.42 across.
        BirdCase{"besideTheCorner", 50, 0, 0, X0 + 35.35534f, Y0}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the images of two lines cross.
Point2 crossing(Point2 a1, Point2 a2, Point2 b1, Point2 b2) {
    const float d = (a2.x - a1.x) * (b2.y - b1.y) - (a2.y - a1.y) * (b2.x - b1.x);
    const float t = ((b1.x - a1.x) * (b2.y - b1.y) - (b1.y - a1.y) * (b2.x - b1.x)) / d;
    return {a1.x + (a2.x - a1.x) * t, a1.y + (a2.y - a1.y) * t};
}

TEST(BirdViewTest, VerticalEdgesMeetAtTheThirdVanishingPointBelow) {
    // Pitch 30: verticals vanish d cot 30 below the picture's centre and level lines d tan 30
    // above it, so the third vanishing point lies d / (sin 30 cos 30) = 2309.40 under the
    // horizon, on the eye's vertical line.
    const Projection p = projection(ViewKind::Bird, 60, 30, 500, 1000, 1600);
    const Point2 a1 = image(p, 0, 0, 0), a2 = image(p, 0, 0, 3000);
    const Point2 b1 = image(p, 2000, 800, 0), b2 = image(p, 2000, 800, 3000);
    const Point2 vp = crossing(a1, a2, b1, b2);
    ASSERT_TRUE(horizonY(p));
    EXPECT_NEAR(vp.x, X0, 0.05);
    EXPECT_NEAR(vp.y, *horizonY(p) - 2309.4011f, 0.05);
    EXPECT_LT(vp.y, a1.y); // below the building's foot
    // The tops lie nearer the centre's level than the feet: the edges narrow downwards.
    EXPECT_GT(std::fabs(b2.x - a2.x), std::fabs(b1.x - a1.x));
}

TEST(BirdViewTest, LevelLinesVanishOnTheHorizon) {
    const Projection p = projection(ViewKind::Bird, 30, 30, 0, 1000, 1600);
    ASSERT_TRUE(horizonY(p));
    const float horizon = *horizonY(p);
    // Any point at the eye's height lies on it, near or far.
    EXPECT_NEAR(image(p, 0, 0, 1600).y, horizon, 1e-2);
    EXPECT_NEAR(image(p, 3000, -200, 1600).y, horizon, 1e-2);
    // A point far along the building's x, at any height, comes close to the horizon.
    for (float z : {0.0f, 5000.0f}) EXPECT_NEAR(image(p, 1e7f, 0, z).y, horizon, 1.0f) << z;
}

// However high the eye and steep the look, the corner's foot stays where the two-point
// perspective of the same values puts it: (X0, Y0) for D = 0, and h (1 - d / (d + D))
// higher otherwise.
TEST(BirdViewTest, TheCornerStaysWhereTheTwoPointPerspectivePutsIt) {
    for (float pitch : {10.0f, 30.0f, 60.0f})
        for (float h : {1600.0f, 12000.0f}) {
            const Point2 c = image(projection(ViewKind::Bird, 45, pitch, 0, 20000, h), 0, 0, 0);
            EXPECT_NEAR(c.x, X0, 1e-3);
            EXPECT_NEAR(c.y, Y0, 2e-3) << pitch << " " << h;
        }
    const Point2 c = image(projection(ViewKind::Bird, 45, 30, 1000, 1000, 1600), 0, 0, 0);
    EXPECT_NEAR(c.y, Y0 + 800, 1e-3);
}

TEST(BirdViewTest, LookingStraightDownHasNoHorizonAndKeepsPlanShapes) {
    const Projection p = projection(ViewKind::Bird, 0, 90, 0, 1000, 5000);
    EXPECT_FALSE(horizonY(p));
    // A square on the ground seen from above stays a square.
    const Point2 a = image(p, 0, 0, 0), b = image(p, 1000, 0, 0), c = image(p, 0, 1000, 0);
    EXPECT_NEAR(b.x - a.x, c.y - a.y, 1e-2);
    EXPECT_NEAR(b.y, a.y, 1e-3);
}

TEST(BirdViewTest, APitchOfZeroIsTheTwoPointPerspective) {
    const Projection bird = projection(ViewKind::Bird, 35, 0, 200, 9000, 1500);
    const Projection two = projection(ViewKind::TwoPoint, 35, 0, 200, 9000, 1500);
    for (const auto& [X, Y, Z] : {std::array{0.f, 0.f, 0.f}, std::array{4000.f, 1500.f, 2800.f},
                                  std::array{-300.f, 7000.f, 100.f}}) {
        const Point2 a = image(bird, X, Y, Z), b = image(two, X, Y, Z);
        EXPECT_NEAR(a.x, b.x, 1e-2);
        EXPECT_NEAR(a.y, b.y, 1e-2);
    }
    EXPECT_EQ(horizonY(bird), horizonY(two));
}

TEST(BirdViewTest, ASegmentPassingBehindTheEyeIsCutAtTheNearPlane) {
    const Projection p = projection(ViewKind::Bird, 0, 45, 0, 100, 100);
    LineRecord out;
    // From the corner back to far behind the eye; the kept part ends at the near plane.
    ASSERT_TRUE(projectSegment(p, segment(0, 0, 0, 50, -10000, 0), out));
    EXPECT_NEAR(out.x1, X0, 1e-3);
    EXPECT_TRUE(std::isfinite(out.x2) && std::isfinite(out.y2));
    // Cut at depth d / 100: a scale of 100 at most, so the end stays within reach.
    EXPECT_LT(std::fabs(out.x2 - X0), 100 * 50.0f);
    EXPECT_FALSE(projectSegment(p, segment(0, -500, 0, 10, -900, 0), out));
}

// The images of the unit cube's three edges at its corner, turned 45 and tilted 35.264.
TEST(ParallelViewTest, IsometricCubeEdgesMeetAt120Degrees) {
    const Projection p = projection(ViewKind::Parallel, 45, 35.264f, 0, 10000, 1600);
    const Point2 o = image(p, 0, 0, 0);
    EXPECT_NEAR(o.x, X0, 1e-4);
    EXPECT_NEAR(o.y, Y0, 1e-4);
    const Point2 ends[] = {image(p, 1, 0, 0), image(p, 0, 1, 0), image(p, 0, 0, 1)};
    double angles[3];
    for (int i = 0; i < 3; ++i) {
        const double dx = ends[i].x - o.x, dy = ends[i].y - o.y;
        EXPECT_NEAR(std::hypot(dx, dy), std::sqrt(2.0 / 3), 1e-4) << i; // foreshortened alike
        angles[i] = std::atan2(dy, dx) * 180 / M_PI;
    }
    EXPECT_NEAR(angles[0], 30, 0.01);  // x to the right and up
    EXPECT_NEAR(angles[1], 150, 0.01); // y to the left and up
    EXPECT_NEAR(angles[2], 90, 0.01);  // z straight up
}

TEST(ParallelViewTest, SizeDoesNotShrinkWithDepthAndALevelLookKeepsTheScale) {
    const Projection p = projection(ViewKind::Parallel, 20, 0, 0, 100, 0);
    // A vertical edge is true size at pitch 0, however far away it stands.
    for (float Y : {0.0f, 50.0f, 1e6f}) {
        LineRecord out;
        ASSERT_TRUE(projectSegment(p, segment(0, Y, 0, 0, Y, 1000), out));
        EXPECT_NEAR(out.y2 - out.y1, 1000, 1e-2) << Y;
    }
    // Behind the eye of the other kinds is nothing special here: no cut, no mirror.
    LineRecord out;
    ASSERT_TRUE(projectSegment(p, segment(0, -1e5f, 0, 100, -1e5f, 0), out));
    EXPECT_GT(out.x2, out.x1);
    EXPECT_FALSE(horizonY(p));
}

TEST(TwoPointViewTest, IgnoresThePitch) {
    const Projection level = projection(ViewKind::TwoPoint, 60, 0, 0, 10000, 1600);
    const Projection tilted = projection(ViewKind::TwoPoint, 60, 45, 0, 10000, 1600);
    const Point2 a = image(level, 3000, 2000, 2500), b = image(tilted, 3000, 2000, 2500);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(*horizonY(level), Y0 + 1600);
}

TEST(ViewKindNamesTest, RoundTripAndRefuseOthers) {
    for (ViewKind k : {ViewKind::TwoPoint, ViewKind::Bird, ViewKind::Parallel})
        EXPECT_EQ(viewKindNamed(viewKindName(k)), k);
    for (const char* bad : {"", "Bird", "two_point", "perspective", "bird "})
        EXPECT_FALSE(viewKindNamed(bad)) << bad;
}

struct PitchCase {
    const char* text;
    std::optional<float> degrees;
};

class PitchTextTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTextTest, IsANumberWithinTheLimits) {
    EXPECT_EQ(pitchDegrees(GetParam().text), GetParam().degrees) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PitchTextTest,
    ::testing::Values(PitchCase{"0", 0.0f}, PitchCase{"90", 90.0f}, PitchCase{"35.264", 35.264f},
                      PitchCase{"-1", std::nullopt}, PitchCase{"90.5", std::nullopt},
                      PitchCase{"", std::nullopt}, PitchCase{"30deg", std::nullopt},
                      PitchCase{" 30", std::nullopt}, PitchCase{"nan", std::nullopt},
                      PitchCase{"inf", std::nullopt}));

} // namespace
} // namespace kestrel
