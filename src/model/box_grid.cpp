// The uniform grid of boxes used to find faces near a segment and lines near a line.
#include "model/box_grid.h"

#include <algorithm>
#include <cmath>

namespace kestrel::model {

namespace {

// Enough cells for 20,000 items at about one each, and a bound on the grid's memory.
constexpr int MaxCellsPerSide = 512;

bool finite(const Box2& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

// The cell of coordinate v, clamped to the grid; computed in double so that no huge or
// far-away value reaches an int conversion.
int cellOf(double v, double origin, double size, int count) {
    // Anything at or before the origin, and a NaN, fails c > 0 and lands in cell 0, so the cast
    // below sees only values strictly inside the grid.
    const double c = std::floor((v - origin) / size);
    if (!(c > 0)) return 0;
    if (c >= count - 1) return count - 1;
    return static_cast<int>(c);
}

} // namespace

// The first point replaces the empty box outright; taking min and max against the default 0 and -1
// would wrongly pull the origin into the result.
void Box2::add(Vec2 p) {
    if (empty()) {
        *this = {p.x, p.y, p.x, p.y};
        return;
    }
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

void Box2::add(const Box2& b) {
    // An empty box still holds corner values such as (0, 0) and (-1, -1), which must not be added
    // as points.
    if (b.empty()) return;
    add(Vec2{b.x0, b.y0});
    add(Vec2{b.x1, b.y1});
}

BoxGrid::BoxGrid(const Box2& bounds, std::size_t itemCount) : bounds_(bounds) {
    // Without usable bounds the grid falls back to a unit square, so the sizes derived below stay
    // finite and positive.
    if (bounds_.empty() || !finite(bounds_)) bounds_ = {0, 0, 1, 1};
    // A flat extent, as from one horizontal line, is raised to 1e-9 so that no cell size becomes
    // zero and cellOf never divides by it.
    const double w = std::max(bounds_.x1 - bounds_.x0, 1e-9);
    const double h = std::max(bounds_.y1 - bounds_.y0, 1e-9);
    // Square-ish cells, about as many as items.
    const double side = std::sqrt(w * h / static_cast<double>(std::max<std::size_t>(itemCount, 1)));
    // For example, 100 items over 200 x 50 give a side of 10, hence 20 columns and 5 rows.
    const auto count = [side](double extent) {
        const double n = std::ceil(extent / std::max(side, 1e-12));
        return static_cast<int>(std::clamp(n, 1.0, double(MaxCellsPerSide)));
    };
    columns_ = count(w), rows_ = count(h);
    // Rounding changed the counts, so the cell size is taken again from them to make the cells
    // fill the bounds exactly.
    cellW_ = w / columns_, cellH_ = h / rows_;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
}

bool BoxGrid::cellSpan(const Box2& box, Span& s) const {
    // A box wholly outside the bounds meets no cell; one that only overhangs them is clamped to
    // the border cells.
    if (box.empty() || !finite(box) || !box.meets(bounds_)) return false;
    s.c0 = cellOf(box.x0, bounds_.x0, cellW_, columns_);
    s.c1 = cellOf(box.x1, bounds_.x0, cellW_, columns_);
    s.r0 = cellOf(box.y0, bounds_.y0, cellH_, rows_);
    s.r1 = cellOf(box.y1, bounds_.y0, cellH_, rows_);
    return true;
}

void BoxGrid::insert(int item, const Box2& box) {
    Span s;
    if (!cellSpan(box, s)) return;
    const long long n = static_cast<long long>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1);
    // A block of 16 x 16 cells is still stored cell by cell, while 17 x 16 = 272 goes to wide_.
    if (n > MaxCellsPerItem) {
        wide_.push_back(item);
        return;
    }
    for (int c = s.c0; c <= s.c1; ++c)
        for (int r = s.r0; r <= s.r1; ++r)
            cells_[static_cast<std::size_t>(c) * rows_ + r].push_back(item);
}

bool BoxGrid::cellsOf(const Box2& box, long long limit, std::vector<Cell>& out) const {
    out.clear();
    Span s;
    if (!cellSpan(box, s)) return true;
    if (static_cast<long long>(s.c1 - s.c0 + 1) * (s.r1 - s.r0 + 1) > limit) return false;
    for (int c = s.c0; c <= s.c1; ++c)
        for (int r = s.r0; r <= s.r1; ++r) out.push_back({c * rows_ + r, cellRect(c, r)});
    return true;
}

Box2 BoxGrid::cellBox(int index) const {
    // Cells are numbered column by column: with 5 rows, index 13 is column 2, row 3.
    return cellRect(index / rows_, index % rows_);
}

Box2 BoxGrid::cellRect(int c, int r) const {
    const auto edge = [](int i, int count, double origin, double size) {
        return i == 0 ? -HUGE_VAL : i == count ? HUGE_VAL : origin + i * size;
    };
    return {edge(c, columns_, bounds_.x0, cellW_), edge(r, rows_, bounds_.y0, cellH_),
            edge(c + 1, columns_, bounds_.x0, cellW_), edge(r + 1, rows_, bounds_.y0, cellH_)};
}

void BoxGrid::collectCells(int column, int r0, int r1, std::vector<int>& out) const {
    for (int r = r0; r <= r1; ++r) {
        const auto& cell = cells_[static_cast<std::size_t>(column) * rows_ + r];
        out.insert(out.end(), cell.begin(), cell.end());
    }
}

void BoxGrid::collect(const Box2& box, std::vector<int>& out) const {
    // Results are appended to out, and the wide items come even when the box misses the grid.
    out.insert(out.end(), wide_.begin(), wide_.end());
    Span s;
    if (!cellSpan(box, s)) return;
    for (int c = s.c0; c <= s.c1; ++c) collectCells(c, s.r0, s.r1, out);
}

template <class Visit> void BoxGrid::visitAlong(Vec2 a, Vec2 b, double pad, Visit visit) const {
    Box2 box;
    box.add(a), box.add(b);
    Span s;
    if (!cellSpan(box.padded(pad), s)) return;
    // Column by column, only the rows that the segment's stretch in that column reaches.
    const double dx = b.x - a.x;
    for (int c = s.c0; c <= s.c1; ++c) {
        double ya = a.y, yb = b.y;
        if (std::fabs(dx) > 0) {
            // With cells 2 wide from x = 0 and pad 1, column 2 spans 3 to 7; a segment from (0, 0)
            // to (10, 20) then has y from 6 to 14 there, padded to 5 to 15.
            const double left = bounds_.x0 + c * cellW_ - pad, right = left + cellW_ + 2 * pad;
            const double t0 = std::clamp((left - a.x) / dx, 0.0, 1.0);
            const double t1 = std::clamp((right - a.x) / dx, 0.0, 1.0);
            ya = a.y + (b.y - a.y) * t0, yb = a.y + (b.y - a.y) * t1;
        }
        // A segment running right to left yields ya and yb in swapped order, hence the min and
        // max.
        const double lo = std::min(ya, yb) - pad, hi = std::max(ya, yb) + pad;
        if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
        visit(c, cellOf(lo, bounds_.y0, cellH_, rows_), cellOf(hi, bounds_.y0, cellH_, rows_));
    }
}

void BoxGrid::collectAlong(Vec2 a, Vec2 b, double pad, std::vector<int>& out) const {
    out.insert(out.end(), wide_.begin(), wide_.end());
    visitAlong(a, b, pad, [&](int c, int r0, int r1) { collectCells(c, r0, r1, out); });
}

void BoxGrid::cellsAlong(Vec2 a, Vec2 b, double pad, std::vector<int>& out) const {
    // Items in wide_ belong to no cell, so these numbers don't cover them, although collectAlong
    // returns them.
    visitAlong(a, b, pad, [&](int c, int r0, int r1) {
        for (int r = r0; r <= r1; ++r) out.push_back(c * rows_ + r);
    });
}

} // namespace kestrel::model
