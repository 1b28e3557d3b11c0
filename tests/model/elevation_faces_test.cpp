// The two elevations of a layer pair placed in model space, unturned and turned.
#include "model/elevation_faces.h"

#include "drawing/constants.h"
#include "model/reference_search.h"

#include "model_fixture.h"

namespace kestrel::test {
namespace {

constexpr float LeftOriginX = 200, RightOriginX = 500, OriginY = 50;

using Builder = void (*)(ModelTables&, const DrawingTables&, int, int);

struct FaceCase {
    const char* name;
    Builder build;
    int pair;
    std::vector<LineSpec> lines;
    float degrees; // the pair's turning angle
    std::vector<Seg> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

int leftCodeOf(int pair) {
    return (pair / 8 + 2) * 16 + pair % 8;
}

// Pair 0 (layers 2-0 and 2-8) with both boundary lines vertical, the left-side one 20 left
// of the left-side origin, the right-side one on the right-side origin.
const std::vector<LineSpec> UprightPair = {
    {500, 50, 500, 100, 40, /*pen=*/3},
    {180, 50, 180, 100, 32, /*pen=*/3},
    {550, 50, 550, 80, 40, /*pen=*/1, /*lineType=*/2},
    {150, 50, 150, 90, 32, /*pen=*/6, /*lineType=*/3},
};
const std::vector<Seg> UprightFaces = {
    {0, 20, 0, 0, 20, 50, 1}, // the corner edge, from the right-side layer
    {0, 20, 0, 0, 20, 50, 1}, // and again from the left-side layer
    {50, 20, 0, 50, 20, 30, 2},
    {0, 50, 0, 0, 50, 40, 3},
};

// The same pair with its right-side boundary line drawn downward: the search turns it in the
// table, so its segment runs upward like the other corner edge.
const std::vector<LineSpec> UprightPairDrawnDownward = {
    {500, 100, 500, 50, 40, 3},
    {180, 50, 180, 100, 32, 3},
    {550, 50, 550, 80, 40, 1, 2},
    {150, 50, 150, 90, 32, 6, 3},
};

// Pair 0 with leaning boundary lines: the left-side one rises 50 over a run of 50, so the
// right-side face's depth falls by 1 per unit of height; the right-side one runs -10 over 50.
const std::vector<LineSpec> LeaningPair = {
    {500, 50, 490, 100, 40, 3}, {180, 50, 230, 100, 32, 3}, {520, 70, 560, 70, 40},
    {550, 50, 550, 90, 40},     {150, 50, 150, 100, 32},
};
const std::vector<Seg> LeaningFaces = {
    {0, 20, 0, -10, -30, 50, 1}, {0, 20, 0, -10, -30, 50, 1}, {20, 0, 20, 60, 0, 20, 1},
    {50, 20, 0, 50, -20, 40, 1}, {0, 50, 0, -10, 50, 50, 1},
};

// Only the right-side boundary line: neither layer gives anything.
const std::vector<LineSpec> HalfPair = {
    {500, 50, 500, 100, 40, 3},
    {550, 50, 550, 80, 40},
    {150, 50, 150, 90, 32},
};

// Pair 9 (layers 3-1 and 3-9, codes 49 and 57), corner point (30, 20), both boundary lines
// leaning; a line of pair 1's right-side layer sits among them.
const std::vector<LineSpec> CornerPair = {
    {530, 50, 520, 100, 57, 3},    {180, 50, 230, 100, 49, 3},    {550, 50, 570, 90, 57, 1, 2},
    {0, 0, 40, 40, /*pair 1*/ 41}, {150, 60, 120, 100, 49, 1, 3},
};
const std::vector<Seg> CornerUnturned = {
    {30, 20, 0, 20, -30, 50, 1},
    {30, 20, 0, 20, -30, 50, 1},
    {50, 20, 0, 70, -20, 40, 2},
    {28, 50, 10, 20, 80, 50, 3},
};
// Each unturned (X, Y) turned by hand about (30, 20): by 90 degrees to (50 - Y, X - 10).
const std::vector<Seg> CornerTurned90 = {
    {30, 20, 0, 80, 10, 50, 1},
    {30, 20, 0, 80, 10, 50, 1},
    {30, 40, 0, 70, 60, 40, 2},
    {0, 18, 10, -30, 10, 50, 3},
};
// By -90 degrees to (Y + 10, 50 - X).
const std::vector<Seg> CornerTurnedMinus90 = {
    {30, 20, 0, -20, 30, 50, 1},
    {30, 20, 0, -20, 30, 50, 1},
    {30, 0, 0, -10, -20, 40, 2},
    {60, 22, 10, 90, 30, 50, 3},
};
// By 180 degrees to (60 - X, 40 - Y).
const std::vector<Seg> CornerTurned180 = {
    {30, 20, 0, 40, 70, 50, 1},
    {30, 20, 0, 40, 70, 50, 1},
    {10, 20, 0, -10, 60, 40, 2},
    {32, -10, 10, 40, -40, 50, 3},
};

class ElevationFaces : public testing::TestWithParam<FaceCase> {};

TEST_P(ElevationFaces, PlacesThePairsLines) {
    const FaceCase& c = GetParam();
    auto ws = freshWorkspace();
    ModelTables& m = ws->model;
    m.LeftOriginX = LeftOriginX;
    m.RightOriginX = RightOriginX;
    m.OriginY = OriginY;
    compose(ws->drawing, c.lines);
    DATAKENSAKU(m, ws->drawing, leftCodeOf(c.pair), c.pair);
    ASSERT_EQ(m.ConversionStatus, ConversionFailure::None);
    m.PairAngleTable[c.pair] = c.degrees * PI / 180;
    c.build(m, ws->drawing, leftCodeOf(c.pair), c.pair);
    expectSegments(m, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ElevationFaces,
    testing::Values(FaceCase{"UprightFaces", MAKEDATA, 0, UprightPair, 0, UprightFaces},
                    FaceCase{"DownwardBoundaryLineIsBuiltUpward", MAKEDATA, 0,
                             UprightPairDrawnDownward, 0, UprightFaces},
                    FaceCase{"InclinedFaces", MAKEDATA, 0, LeaningPair, 0, LeaningFaces},
                    FaceCase{"OneBoundaryLineGivesNothing", MAKEDATA, 0, HalfPair, 0, {}},
                    FaceCase{"OneBoundaryLineGivesNothingTurned", KAKUDOMEN, 0, HalfPair, 90, {}},
                    FaceCase{"CornerPairUnturned", MAKEDATA, 9, CornerPair, 0, CornerUnturned},
                    FaceCase{"TurnedByZeroIsUnturned", KAKUDOMEN, 9, CornerPair, 0, CornerUnturned},
                    FaceCase{"TurnedBy90", KAKUDOMEN, 9, CornerPair, 90, CornerTurned90},
                    FaceCase{"TurnedByMinus90", KAKUDOMEN, 9, CornerPair, -90, CornerTurnedMinus90},
                    FaceCase{"TurnedBy180", KAKUDOMEN, 9, CornerPair, 180, CornerTurned180}),
    [](const testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
