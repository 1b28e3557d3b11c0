// The projection of model points into the two-point perspective, and the near-plane clipping.
#include "drawing/constants.h"
#include "perspective/projection.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

Line3DRecord segment(float x1, float y1, float z1, float x2, float y2, float z2) {
    Line3DRecord s;
    s.x1 = x1, s.y1 = y1, s.z1 = z1, s.x2 = x2, s.y2 = y2, s.z2 = z2;
    return s;
}

ViewParameters view(float degrees, float D, float d, float h) {
    return {degrees * PI / 180, D, d, h};
}

struct PointCase {
    const char* name;
    float degrees, D, d, h;
    float X, Y, Z;
    float x, y; // expected on the sheet, with the eye's line at x = 300 and the ground at y = 50
};

class ProjectedPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ProjectedPointTest, LandsWhereTheGeometrySays) {
    const PointCase& c = GetParam();
    const Projection p = makeProjection(view(c.degrees, c.D, c.d, c.h), 300, 50);
    LineRecord out;
    ASSERT_TRUE(projectSegment(p, segment(c.X, c.Y, c.Z, c.X, c.Y, c.Z), out));
    EXPECT_NEAR(out.x1, c.x, 1e-3);
    EXPECT_NEAR(out.y1, c.y, 1e-3);
    EXPECT_EQ(out.x1, out.x2);
    EXPECT_EQ(out.y1, out.y2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectedPointTest,
    ::testing::Values(
        // The window's defaults at a scale of 1: theta 0, D 0, d 10000, h 1600.
        PointCase{"onPicturePlaneTrueSize", 0, 0, 10000, 1600, 100, 0, 0, 400, 50},
        PointCase{"eyeHeightOnHorizon", 0, 0, 10000, 1600, 0, 0, 1600, 300, 1650},
        // Twice as deep as the eye distance: halfway from the horizon to the ground line.
        PointCase{"depthDHalfway", 0, 0, 10000, 1600, 0, 10000, 0, 300, 850},
        // D moves the building back: f = 100 / (100 + 100).
        PointCase{"behindPicturePlane", 0, 100, 100, 0, 40, 0, 20, 320, 60},
        // At 90 degrees a point (X, Y) turns to (-Y, X): (0, 50) comes to the picture plane.
        PointCase{"ninetyLeftFaceOnPlane", 90, 0, 100, 0, 0, 50, 10, 250, 60},
        // (30, 0) goes 30 deep: f = 100 / 130, on the eye's vertical line.
        PointCase{"ninetyRightFaceRecedes", 90, 0, 100, 0, 30, 0, 13, 300, 60},
        // 30 degrees: (20, 0) turns to (20 cos 30, 20 sin 30) = (17.3205, 10).
        PointCase{"thirtyDegrees", 30, 0, 90, 0, 20, 0, 0, 300 + 17.320508f * 0.9f, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectionTest, EndPointsKeepTheirOrder) {
    const Projection p = makeProjection(view(0, 0, 10000, 1600), 300, 50);
    LineRecord out;
    ASSERT_TRUE(projectSegment(p, segment(100, 0, 0, 0, 0, 1600), out));
    EXPECT_FLOAT_EQ(out.x1, 400);
    EXPECT_FLOAT_EQ(out.y1, 50);
    EXPECT_FLOAT_EQ(out.x2, 300);
    EXPECT_FLOAT_EQ(out.y2, 1650);
}

// Eye 100 in front of the picture plane, the building's corner on it: the near plane lies
// at depth 1, that is at model Y = -99.
class NearPlaneTest : public ::testing::Test {
  protected:
    Projection p = makeProjection(view(0, 0, 100, 0), 0, 0);
    LineRecord out;
};

TEST_F(NearPlaneTest, SegmentReachingBehindTheEyeIsCutAtTheNearPlane) {
    // From 100 deep to 100 behind the eye: cut at Y = -99, where f = 100.
    ASSERT_TRUE(projectSegment(p, segment(10, 0, 10, 10, -200, 10), out));
    EXPECT_FLOAT_EQ(out.x1, 10);
    EXPECT_FLOAT_EQ(out.y1, 10);
    EXPECT_NEAR(out.x2, 1000, 1e-2);
    EXPECT_NEAR(out.y2, 1000, 1e-2);
}

TEST_F(NearPlaneTest, CutWorksFromEitherEnd) {
    // Behind the eye first: (-4, -300, 2) to (6, 100, -8). The depth runs -200 to 200, so the
    // near plane is met a quarter of a unit past halfway: t = 201 / 400.
    ASSERT_TRUE(projectSegment(p, segment(-4, -300, 2, 6, 100, -8), out));
    const float t = 201.0f / 400;
    EXPECT_NEAR(out.x1, (-4 + 10 * t) * 100, 1e-2);
    EXPECT_NEAR(out.y1, (2 - 10 * t) * 100, 1e-2);
    EXPECT_NEAR(out.x2, 6 * 0.5f, 1e-5);
    EXPECT_NEAR(out.y2, -8 * 0.5f, 1e-5);
}

TEST_F(NearPlaneTest, SegmentWhollyBehindTheEyeIsNotDrawn) {
    out.x1 = 7;
    EXPECT_FALSE(projectSegment(p, segment(5, -150, 0, -5, -300, 40), out));
    EXPECT_FALSE(projectSegment(p, segment(5, -99, 0, -5, -99, 40), out)); // on the near plane
    EXPECT_EQ(out.x1, 7);                                                  // nothing written
}

// Without the cut, a point behind the eye would come out on the far side, upside down.
TEST_F(NearPlaneTest, NothingIsDrawnMirrored) {
    ASSERT_TRUE(projectSegment(p, segment(10, 0, 10, 10, -500, 10), out));
    EXPECT_GT(out.x2, 0);
    EXPECT_GT(out.y2, 0);
}

TEST_F(NearPlaneTest, SegmentInTheEyesPlaneIsNotDrawn) {
    EXPECT_FALSE(projectSegment(p, segment(0, -100, 0, 50, -100, 0), out));
}

} // namespace
} // namespace kestrel
