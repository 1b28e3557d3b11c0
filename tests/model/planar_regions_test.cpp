// Closed outlines found in composed line sets: what they enclose and what stays open.
#include "model/geometry_tolerance.h"
#include "model/planar_regions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::model {
namespace {

using Lines = std::vector<Segment2>;
using Points = std::vector<Vec2>;

// Each side starts exactly where the one before it ends and the last returns to the first corner,
// so the ring closes without help from the tolerance.
Lines square(double x0, double y0, double x1, double y1) {
    return {{{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}};
}

// Joining only appends the segments; crossings, overlaps and repeated sides stay in the input for
// the search to resolve.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The count and the area together catch errors that either alone would miss, such as a window
// returned as an outline of its own. The points then check where the area lies; a case that
// encloses nothing has outside points only.
struct RegionCase {
    std::string name;
    Lines lines;
    std::size_t outlines;
    double enclosedArea; // what the outlines enclose together
    Points inside, outside;
};

// A failing case is printed by its name instead of its contents.
std::ostream& operator<<(std::ostream& os, const RegionCase& c) {
    return os << c.name;
}

class PlanarRegionsTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(PlanarRegionsTest, OutlinesEncloseExactlyTheClosedAreas) {
    const RegionCase& c = GetParam();
    const std::vector<Loop> outlines = enclosingOutlines(c.lines, GeometryTolerance);
    // A wrong count stops the case here, as the area and point checks would then describe the
    // wrong outlines.
    ASSERT_EQ(outlines.size(), c.outlines);
    double area = 0;
    // Outlines are expected to run in the direction that makes twiceArea negative, so a 10 x 10
    // square gives -200 and adds 100. One running the other way would be subtracted and fail the
    // sum.
    for (const Loop& l : outlines) area += -twiceArea(l) / 2;
    EXPECT_NEAR(area, c.enclosedArea, 1e-6);
    for (Vec2 p : c.inside)
        EXPECT_TRUE(insideOutlines(outlines, p, GeometryTolerance)) << p.x << "," << p.y;
    // A point counts as outside only if none of the outlines holds it: (15, 2) lies between the
    // two houses and (25, 7) above the lower one.
    for (Vec2 p : c.outside)
        EXPECT_FALSE(insideOutlines(outlines, p, GeometryTolerance)) << p.x << "," << p.y;
}

// The window of 2 x 3 inside a 10 x 10 wall is part of the wall, touching its edge or not.
const RegionCase regionCases[] = {
    {"Square", square(0, 0, 10, 10), 1, 100, {{5, 5}, {0.005, 5}}, {{-1, 5}, {11, 5}, {5, 10.5}}},
    {"WindowInside",
     square(0, 0, 10, 10) + square(4, 4, 6, 7),
     1,
     100,
     {{5, 5}, {2, 2}},
     {{12, 5}}},
    {"WindowOnTheEdge",
     square(0, 0, 10, 10) + square(4, 0, 6, 3),
     1,
     100,
     {{5, 1}, {8, 8}},
     {{5, -1}}},
    {"OpenChainEnclosesNothing",
     Lines{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}},
     0,
     0,
     {},
     {{5, 5}}},
    {"TwoHouses",
     square(0, 0, 10, 10) + square(20, 0, 30, 5),
     2,
     150,
     {{5, 5}, {25, 2}},
     {{15, 2}, {25, 7}}},
    {"CrossingLinesCloseTheMiddle",
     Lines{{{0, 3}, {10, 3}}, {{0, 7}, {10, 7}}, {{3, 0}, {3, 10}}, {{7, 0}, {7, 10}}},
     1,
     16,
     {{5, 5}},
     {{1, 5}, {5, 1}, {9, 9}}},
    {"GapWithinToleranceCloses",
     Lines{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0.004}}},
     1,
     100,
     {{5, 5}},
     {}},
    {"GapBeyondToleranceStaysOpen",
     Lines{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0.5}}},
     0,
     0,
     {},
     {{5, 5}}},
    {"SquareDrawnTwiceIsOne", square(0, 0, 10, 10) + square(0, 0, 10, 10), 1, 100, {{5, 5}}, {}},
    {"OverlappingCollinearPieces",
     Lines{{{0, 0}, {6, 0}},
           {{4, 0}, {10, 0}},
           {{10, 0}, {10, 10}},
           {{10, 10}, {0, 10}},
           {{0, 10}, {0, 0}}},
     1,
     100,
     {{5, 5}},
     {}},
    {"EndOnAnotherLineMakesATee",
     square(0, 0, 10, 10) + Lines{{{5, 10}, {5, 20}}},
     1,
     100,
     {{2, 2}},
     {{5.5, 15}}},
    {"NestedOutlinesAreOneFace",
     square(0, 0, 10, 10) + square(2, 2, 8, 8) + square(4, 4, 6, 6),
     1,
     100,
     {{5, 5}, {3, 3}, {1, 1}},
     {}},
    {"NotFiniteLinesAreLeftOut",
     square(0, 0, 10, 10) + Lines{{{0, 0}, {std::numeric_limits<double>::infinity(), 5}}},
     1,
     100,
     {{5, 5}},
     {}},
};

// In CrossingLinesCloseTheMiddle the lines at 3 and 7 enclose 4 * 4 = 16, and their loose ends add
// nothing. The two gap cases, 0.004 and 0.5, lie on either side of the tolerance. Case names
// become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PlanarRegionsTest, ::testing::ValuesIn(regionCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kestrel::model
