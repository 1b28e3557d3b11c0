// A uniform grid over a rectangle that finds the items whose boxes a box or a segment meets.
#pragma once

#include "model/vec.h"

#include <cstdint>
#include <vector>

namespace kestrel::model {

struct Box2 {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1; // empty while x1 < x0

    bool empty() const { return !(x1 >= x0 && y1 >= y0); }
    void add(Vec2 p);
    void add(const Box2& b);
    Box2 padded(double by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool meets(const Box2& b) const {
        return !empty() && !b.empty() && x0 <= b.x1 && b.x0 <= x1 && y0 <= b.y1 && b.y0 <= y1;
    }
};

class BoxGrid {
  public:
    // About one cell per item over `bounds`; items are numbered 0..itemCount-1.
    BoxGrid(const Box2& bounds, std::size_t itemCount);

    // An item whose box is empty or not finite is never found.
    void insert(int item, const Box2& box);

    // Every item whose cells the box meets, some more than once.
    void collect(const Box2& box, std::vector<int>& out) const;
    // Every item whose cells the segment a-b, widened by pad, passes through.
    void collectAlong(Vec2 a, Vec2 b, double pad, std::vector<int>& out) const;

    // A cell as its number and its rectangle. The cells at the border reach out for ever,
    // since everything beyond the bounds falls in them.
    struct Cell {
        int index;
        Box2 box;
    };
    // An item over more cells than this is kept aside and offered to every query instead.
    static constexpr long long MaxCellsPerItem = 256;

    // The cells the box meets, or false (and none) when it meets more than `limit`.
    bool cellsOf(const Box2& box, long long limit, std::vector<Cell>& out) const;
    // Calls visit(cell number, column, row) for each cell the box meets, as cellsOf finds
    // them, or false (and visits none) when it meets more than `limit`. Cheaper than cellsOf
    // where most cells need no rectangle.
    template <class Visit> bool visitCells(const Box2& box, long long limit, Visit visit) const {
        Span s;
        if (!cellSpan(box, s)) return true;
        if (static_cast<long long>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) > limit) return false;
        for (int c = s.c0; c <= s.c1; ++c)
            for (int r = s.r0; r <= s.r1; ++r) visit(c * rows_ + r, c, r);
        return true;
    }
    // The rectangle of the cell in column c and row r, as cellsOf gives it.
    Box2 cellBox(int column, int row) const { return cellRect(column, row); }
    // The numbers of the cells that collectAlong takes its items from.
    void cellsAlong(Vec2 a, Vec2 b, double pad, std::vector<int>& out) const;
    std::size_t cellCount() const { return cells_.size(); }
    // The rectangle of cell `index`, as cellsOf gives it.
    Box2 cellBox(int index) const;
    // The size of the cells inside the border.
    double cellWidth() const { return cellW_; }
    double cellHeight() const { return cellH_; }

    // The block of cells the box meets: columns c0-c1, rows r0-r1; false when it meets none.
    struct Span {
        int c0, c1, r0, r1;
    };
    bool cellSpan(const Box2& box, Span& s) const;
    int cellIndex(int column, int row) const { return column * rows_ + row; }
    // True when cell `index` lies in the block.
    bool holds(const Span& s, int index) const {
        const int c = index / rows_, r = index % rows_;
        return s.c0 <= c && c <= s.c1 && s.r0 <= r && r <= s.r1;
    }

  private:
    Box2 cellRect(int column, int row) const;
    void collectCells(int column, int r0, int r1, std::vector<int>& out) const;
    // Calls visit(column, first row, last row) for each column the widened segment crosses.
    template <class Visit> void visitAlong(Vec2 a, Vec2 b, double pad, Visit visit) const;

    Box2 bounds_;
    int columns_ = 1, rows_ = 1;
    double cellW_ = 1, cellH_ = 1;
    std::vector<std::vector<int>> cells_;
    // Items covering very many cells are kept aside and offered to every query, so that one
    // huge box costs one entry instead of a copy in every cell.
    std::vector<int> wide_;
};

// Finds each item once per query: a stamp per item says which query last saw it.
class SeenStamps {
  public:
    explicit SeenStamps(std::size_t n) : stamp_(n, 0) {}
    void next() { ++current_; }
    bool firstTime(int item) {
        if (stamp_[static_cast<std::size_t>(item)] == current_) return false;
        stamp_[static_cast<std::size_t>(item)] = current_;
        return true;
    }

  private:
    std::vector<std::uint32_t> stamp_;
    std::uint32_t current_ = 1;
};

} // namespace kestrel::model
