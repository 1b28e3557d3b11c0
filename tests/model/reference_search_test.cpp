// Finding, checking and turning upward the boundary lines of an elevation layer pair.
#include "model/reference_search.h"

#include "model_fixture.h"

namespace kestrel::test {
namespace {

// How the conductor derives a pair's left-side layer code; the right-side one is 8 more.
int leftCodeOf(int pair) {
    return (pair / 8 + 2) * 16 + pair % 8;
}

// One side of a ReferenceTable row: lowX, lowY, rise, run, or nothing recorded.
struct Side {
    bool recorded = false;
    float lowX = 0, lowY = 0, rise = 0, run = 0;
};
const Side None{};
Side rec(float lowX, float lowY, float rise, float run) {
    return {true, lowX, lowY, rise, run};
}

void expectSide(const std::array<float, 4>& side, const Side& e, const char* which) {
    SCOPED_TRACE(which);
    if (!e.recorded) {
        EXPECT_EQ(side[lowX], -1);
        return;
    }
    EXPECT_FLOAT_EQ(side[lowX], e.lowX);
    EXPECT_FLOAT_EQ(side[lowY], e.lowY);
    EXPECT_FLOAT_EQ(side[rise], e.rise);
    EXPECT_FLOAT_EQ(side[run], e.run);
}

struct SearchCase {
    const char* name;
    int pair;
    std::vector<LineSpec> lines;
    int status;
    Side right, left;
    // LineTable after the search; the end points of each line in table order.
    std::vector<std::array<float, 4>> after;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class ReferenceSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(ReferenceSearch, RecordsTheBoundaryLines) {
    const SearchCase& c = GetParam();
    auto ws = freshWorkspace();
    compose(ws->drawing, c.lines);
    DATAKENSAKU(ws->model, ws->drawing, leftCodeOf(c.pair), c.pair);
    // The status keeps the numbers the conversion has always used.
    EXPECT_EQ(static_cast<int>(ws->model.ConversionStatus), c.status);
    expectSide(ws->model.ReferenceTable[c.pair][0], c.right, "right-side boundary line");
    expectSide(ws->model.ReferenceTable[c.pair][1], c.left, "left-side boundary line");
    ASSERT_EQ(c.after.size(), c.lines.size());
    for (std::size_t i = 0; i < c.after.size(); ++i) {
        const LineRecord& r = ws->drawing.LineTable[i];
        EXPECT_EQ((std::array<float, 4>{r.x1, r.y1, r.x2, r.y2}), c.after[i]) << "line " << i;
    }
}

// Pair 0: left-side layer 2-0 (code 32), right-side layer 2-8 (code 40).
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceSearch,
    testing::Values(
        SearchCase{"PenThreeOnlyCountsOnThePairsLayers",
                   0,
                   {{0, 0, 0, 9, 40, /*pen=*/1},
                    {0, 0, 0, 9, 32, /*pen=*/2},
                    {0, 0, 0, 9, /*0-8*/ 8, 3},
                    {0, 0, 0, 9, /*1-3*/ 19, 3},
                    {0, 0, 0, 9, /*8-0*/ 128, 3},
                    {0, 0, 0, 9, /*pair 1*/ 33, 3},
                    {0, 0, 0, 9, /*pair 8*/ 48, 3}},
                   -1,
                   None,
                   None,
                   {{0, 0, 0, 9},
                    {0, 0, 0, 9},
                    {0, 0, 0, 9},
                    {0, 0, 0, 9},
                    {0, 0, 0, 9},
                    {0, 0, 0, 9},
                    {0, 0, 0, 9}}},
        SearchCase{"DownwardLineIsTurnedInTheTable",
                   0,
                   {{100, 80, 100, 20, 40, 3}},
                   -1,
                   rec(100, 20, 60, 0),
                   None,
                   {{100, 20, 100, 80}}},
        SearchCase{"SlantedRunKeepsTheUpwardSign",
                   0,
                   {{50, 10, 30, 40, 32, 3}},
                   -1,
                   None,
                   rec(50, 10, 30, -20),
                   {{50, 10, 30, 40}}},
        SearchCase{"SlantedDownwardLineIsTurned",
                   0,
                   {{30, 40, 50, 10, 32, 3}},
                   -1,
                   None,
                   rec(50, 10, 30, -20),
                   {{50, 10, 30, 40}}},
        SearchCase{"BothSides",
                   0,
                   {{100, 20, 100, 80, 40, 3}, {180, 50, 230, 100, 32, 3}},
                   -1,
                   rec(100, 20, 60, 0),
                   rec(180, 50, 50, 50),
                   {{100, 20, 100, 80}, {180, 50, 230, 100}}},
        SearchCase{
            "HorizontalRightSideLine", 0, {{0, 5, 10, 5, 40, 3}}, 2, None, None, {{0, 5, 10, 5}}},
        SearchCase{
            "HorizontalLeftSideLine", 0, {{10, 5, 0, 5, 32, 3}}, 3, None, None, {{10, 5, 0, 5}}},
        // The second line fails before it could be turned.
        SearchCase{"DuplicateOnTheRightKeepsTheFirst",
                   0,
                   {{100, 20, 100, 80, 40, 3}, {200, 60, 200, 0, 40, 3}},
                   2,
                   rec(100, 20, 60, 0),
                   None,
                   {{100, 20, 100, 80}, {200, 60, 200, 0}}},
        SearchCase{
            "NothingAfterTheOffendingLineIsLookedAt",
            0,
            {{180, 50, 180, 100, 32, 3}, {190, 50, 190, 100, 32, 3}, {100, 80, 100, 20, 40, 3}},
            3,
            None,
            rec(180, 50, 50, 0),
            {{180, 50, 180, 100}, {190, 50, 190, 100}, {100, 80, 100, 20}}},
        // Pair 47: left-side layer 7-7 (code 119), right-side layer 7-F (code 127).
        SearchCase{"LastPair",
                   47,
                   {{10, 0, 10, 5, 127, 3}, {20, 5, 25, 0, 119, 3}},
                   -1,
                   rec(10, 0, 5, 0),
                   rec(25, 0, 5, -5),
                   {{10, 0, 10, 5}, {25, 0, 20, 5}}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The search of one pair only records its failure; the caller's walk over the pairs is
// what stops, so the pairs after the failing one keep nothing recorded.
TEST(ReferenceSearchWalk, FailureInPairFiveLeavesTheLaterPairsUnsearched) {
    auto ws = freshWorkspace();
    DrawingTables& t = ws->drawing;
    for (int pair = 0; pair <= 6; ++pair) {
        const int left = leftCodeOf(pair);
        const float x = 10.0f * pair;
        addLine(t, {x, 0, x, 10, left + 8, 3});
        if (pair == 5) {
            addLine(t, {1, 0, 1, 3, left, 3});
            addLine(t, {2, 0, 2, 3, left, 3});
        } else {
            addLine(t, {x + 5, 0, x + 5, 20, left, 3});
        }
    }
    ModelTables& m = ws->model;
    for (int pair = 0; pair < 48 && m.ConversionStatus == ConversionFailure::None; ++pair) {
        DATAKENSAKU(m, t, leftCodeOf(pair), pair);
    }
    EXPECT_EQ(m.ConversionStatus, ConversionFailure::LeftBoundary);
    for (int pair = 0; pair < 5; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        expectSide(m.ReferenceTable[pair][0], rec(10.0f * pair, 0, 10, 0), "right");
        expectSide(m.ReferenceTable[pair][1], rec(10.0f * pair + 5, 0, 20, 0), "left");
    }
    expectSide(m.ReferenceTable[5][0], rec(50, 0, 10, 0), "pair 5 right");
    expectSide(m.ReferenceTable[5][1], rec(1, 0, 3, 0), "pair 5 left");
    for (int pair = 6; pair < 48; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        expectSide(m.ReferenceTable[pair][0], None, "right");
        expectSide(m.ReferenceTable[pair][1], None, "left");
    }
}

} // namespace
} // namespace kestrel::test
