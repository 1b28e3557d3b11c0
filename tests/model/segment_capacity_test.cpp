// The run's last model slot (20,000): appending stops there and the overflow is recorded.
#include "model/elevation_extrusion.h"
#include "model/elevation_faces.h"
#include "model/plan_data.h"
#include "model/reference_search.h"

#include "model_fixture.h"

namespace kestrel::test {
namespace {

TEST(SegmentCapacity, AppendingStopsAfterSlot20000) {
    auto ws = freshWorkspace(/*linesOfEarlierDrawings=*/19990);
    ModelTables& m = ws->model;
    m.Line3DLast = 9; // slots 19,990 to 19,999 already hold this drawing's segments
    const Line3DRecord last{1, 2, 3, 4, 5, 6, 1, 2, 0};
    ASSERT_TRUE(appendSegment(m, last));
    EXPECT_EQ(m.Line3DLast, 10);
    EXPECT_EQ(m.Line3DTable[20000], last);
    EXPECT_FALSE(m.Line3DOverflow);

    EXPECT_FALSE(appendSegment(m, Line3DRecord{9, 9, 9, 9, 9, 9, 1, 2, 0}));
    EXPECT_TRUE(m.Line3DOverflow);
    EXPECT_EQ(m.Line3DLast, 10);
    EXPECT_EQ(m.Line3DTable[20000], last);
}

// Three slots (19,998 to 20,000) are left for a drawing that needs more.
struct CapacityCase {
    const char* name;
    void (*build)(Workspace& ws);
    Seg inLastSlot;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const CapacityCase& c, std::ostream* os) {
    *os << c.name;
}

void planWall(Workspace& ws) {
    compose(ws.drawing, {{110, 20, 110, 70, 0}, {10, 20, 60, 20, 0}}, {{0, "0+2400"}},
            {{10, 20, 0}});
    SUIHEIMENDATA(ws.model, ws.drawing, 0, 100);
}

void extrudedLine(Workspace& ws) {
    ws.model.LeftOriginX = 200, ws.model.OriginY = 50;
    compose(ws.drawing, {{210, 50, 210, 70, 131}}, {{131, "0+3000"}});
    RITUMENPUSH(ws.model, ws.drawing, 100);
}

template <void (*Faces)(ModelTables&, const DrawingTables&, int, int)>
void uprightPair(Workspace& ws) {
    ws.model.LeftOriginX = 200, ws.model.RightOriginX = 500, ws.model.OriginY = 50;
    compose(ws.drawing, {{500, 50, 500, 100, 40, 3},
                         {180, 50, 180, 100, 32, 3},
                         {550, 50, 550, 80, 40},
                         {150, 50, 150, 90, 32}});
    DATAKENSAKU(ws.model, ws.drawing, 32, 0);
    Faces(ws.model, ws.drawing, 32, 0);
}

class SegmentCapacityOfBuilders : public testing::TestWithParam<CapacityCase> {};

TEST_P(SegmentCapacityOfBuilders, FillsTheLastSlotAndStops) {
    auto ws = freshWorkspace(/*linesOfEarlierDrawings=*/19998);
    GetParam().build(*ws);
    const ModelTables& m = ws->model;
    EXPECT_TRUE(m.Line3DOverflow);
    EXPECT_EQ(m.Line3DLast, 2);
    const Line3DRecord& r = m.Line3DTable[20000];
    const Seg& e = GetParam().inLastSlot;
    EXPECT_EQ((std::array<float, 6>{r.x1, r.y1, r.z1, r.x2, r.y2, r.z2}),
              (std::array<float, 6>{e.x1, e.y1, e.z1, e.x2, e.y2, e.z2}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentCapacityOfBuilders,
    testing::Values(
        // Bottom outline, top outline, then the first vertical edge of the first line.
        CapacityCase{"Plan", planWall, {100, 0, 0, 100, 0, 24}},
        // Start copy, first swept edge, then the edge swept by the second end point.
        CapacityCase{"Extrusion", extrudedLine, {0, -10, 20, 30, -10, 20}},
        // Both corner edges, then the right-side line.
        CapacityCase{"Faces", uprightPair<MAKEDATA>, {50, 20, 0, 50, 20, 30}},
        CapacityCase{"TurnedFaces", uprightPair<KAKUDOMEN>, {50, 20, 0, 50, 20, 30}}),
    [](const testing::TestParamInfo<CapacityCase>& info) { return std::string(info.param.name); });

// Two walls of four segments each meet every number of free slots from none to more than
// enough: the segments that fit are those of a run with room to spare, in their order, and
// the overflow is recorded exactly when one did not fit.
class PlanWallsInTheLastSlots : public testing::TestWithParam<int> {};

TEST_P(PlanWallsInTheLastSlots, KeepWhatFitsInOrder) {
    const int room = GetParam();
    auto spare = freshWorkspace(/*linesOfEarlierDrawings=*/0);
    planWall(*spare);
    ASSERT_EQ(spare->model.Line3DLast, 7);
    auto ws = freshWorkspace(/*linesOfEarlierDrawings=*/ResultCapacity - room);
    planWall(*ws);
    const ModelTables& m = ws->model;
    const int kept = std::min(room, 8);
    EXPECT_EQ(m.Line3DLast, kept - 1);
    EXPECT_EQ(m.Line3DOverflow, room < 8);
    for (int i = 0; i < kept; ++i)
        EXPECT_EQ(m.Line3DTable[ResultCapacity - room + i], spare->model.Line3DTable[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Rooms, PlanWallsInTheLastSlots, testing::Range(0, 10));

} // namespace
} // namespace kestrel::test
