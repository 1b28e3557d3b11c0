// Which cells of the uniform grid a box reaches, cell by cell and as a block.
#include "model/box_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrel::model {
namespace {

// 100 items over 10 x 10: cells of 1 x 1, numbered column * 10 + row.
BoxGrid tenByTen() {
    return BoxGrid(Box2{0, 0, 10, 10}, 100);
}

// The defaulted equality lets whole lists of visits be compared at once, so a wrong order fails
// the test as surely as a wrong cell does.
struct Visited {
    int index, column, row;
    bool operator==(const Visited&) const = default;
};

// An empty cell list has two meanings, which fits tells apart: true when the box reaches no cell,
// as with an inverted or not finite box, and false when it reaches more cells than the limit
// allows.
struct BlockCase {
    std::string name;
    Box2 box;
    long long limit;
    bool fits;
    std::vector<Visited> cells; // in the order cellsOf gives them
};

class GridBlock : public testing::TestWithParam<BlockCase> {};

// The block walk is checked against the written list first. The list from cellsOf is then checked
// against the walk, so both must agree on order, numbering and rectangles.
TEST_P(GridBlock, VisitsTheCellsCellsOfFindsWithTheirRectangles) {
    const BlockCase& k = GetParam();
    const BoxGrid grid = tenByTen();
    std::vector<Visited> visited;
    const bool fits = grid.visitCells(k.box, k.limit, [&](int i, int c, int r) {
        visited.push_back({i, c, r});
    });
    // For a box over the limit the list is empty, so the visitor must not have been called even
    // once before the refusal.
    EXPECT_EQ(fits, k.fits);
    EXPECT_EQ(visited, k.cells);

    std::vector<BoxGrid::Cell> cells;
    ASSERT_EQ(grid.cellsOf(k.box, k.limit, cells), k.fits);
    // The loop below uses one index for both lists, so it must not start when their lengths
    // differ.
    ASSERT_EQ(cells.size(), visited.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Box2 b = grid.cellBox(visited[i].column, visited[i].row);
        EXPECT_EQ(cells[i].index, visited[i].index);
        EXPECT_EQ(grid.cellIndex(visited[i].column, visited[i].row), visited[i].index);
        // The edges are compared exactly, which also works for the infinite edges of border cells,
        // where a difference would give no usable number.
        EXPECT_EQ(b.x0, cells[i].box.x0);
        EXPECT_EQ(b.y0, cells[i].box.y0);
        EXPECT_EQ(b.x1, cells[i].box.x1);
        EXPECT_EQ(b.y1, cells[i].box.y1);
    }
}

// ThreeAcrossOneRow spans columns 2 to 4 in row 3, giving 2 * 10 + 3 = 23, then 33 and 43.
// OverTheLimit would need 4 * 4 = 16 cells against a limit of 15, while AtTheLimit needs just the
// 4 it is allowed.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GridBlock,
    testing::Values(BlockCase{"ThreeAcrossOneRow",
                              {2.5, 3.5, 4.2, 3.9},
                              256,
                              true,
                              {{23, 2, 3}, {33, 3, 3}, {43, 4, 3}}},
                    BlockCase{"TwoByTwo",
                              {6.1, 7.9, 7.3, 8.2},
                              256,
                              true,
                              {{67, 6, 7}, {68, 6, 8}, {77, 7, 7}, {78, 7, 8}}},
                    // Beyond the bounds everything falls in the border cells.
                    BlockCase{"FarBelowAndLeft", {-50, -50, 0.5, 0.5}, 256, true, {{0, 0, 0}}},
                    BlockCase{"FarAboveAndRight", {9.5, 9.5, 1e6, 1e6}, 256, true, {{99, 9, 9}}},
                    BlockCase{"OverTheLimit", {0.5, 0.5, 3.5, 3.5}, 15, false, {}},
                    BlockCase{"AtTheLimit",
                              {0.5, 0.5, 1.5, 1.5},
                              4,
                              true,
                              {{0, 0, 0}, {1, 0, 1}, {10, 1, 0}, {11, 1, 1}}},
                    BlockCase{"Empty", {1, 1, 0, 0}, 256, true, {}},
                    BlockCase{"NotFinite", {1, 1, NAN, 2}, 256, true, {}}),
    [](const auto& info) { return info.param.name; });

TEST(GridBlock, HoldsExactlyTheCellsOfItsSpan) {
    const BoxGrid grid = tenByTen();
    BoxGrid::Span span;
    // From 2.5 to 4.2 gives columns 2 to 4 and from 3.5 to 5.9 gives rows 3 to 5, so 9 of the 100
    // cells are held.
    ASSERT_TRUE(grid.cellSpan(Box2{2.5, 3.5, 4.2, 5.9}, span));
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(grid.holds(span, grid.cellIndex(c, r)), c >= 2 && c <= 4 && r >= 3 && r <= 5)
                << c << ", " << r;
    EXPECT_FALSE(grid.cellSpan(Box2{1, 1, 0, 0}, span)); // empty
}

TEST(GridBlock, BorderCellsReachOutForEver) {
    const BoxGrid grid = tenByTen();
    const Box2 corner = grid.cellBox(0, 9), inner = grid.cellBox(4, 5);
    // Cell (0, 9) is at the left and top borders, so just those two sides are infinite; its other
    // two stay on the grid lines at 1 and 9.
    EXPECT_EQ(corner.x0, -HUGE_VAL);
    EXPECT_EQ(corner.y1, HUGE_VAL);
    EXPECT_DOUBLE_EQ(corner.x1, 1);
    EXPECT_DOUBLE_EQ(corner.y0, 9);
    EXPECT_DOUBLE_EQ(inner.x0, 4);
    EXPECT_DOUBLE_EQ(inner.x1, 5);
    EXPECT_DOUBLE_EQ(inner.y0, 5);
    EXPECT_DOUBLE_EQ(inner.y1, 6);
}

} // namespace
} // namespace kestrel::model
