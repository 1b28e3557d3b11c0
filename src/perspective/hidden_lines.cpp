// Cutting projected segments where faces begin and end to cover them, and keeping what is seen.
#include "perspective/hidden_lines.h"

#include "model/box_grid.h"
#include "model/geometry_tolerance.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

using model::Box2;
using model::Vec2;
using model::Vec3;
constexpr double Tol = model::GeometryTolerance;

// Eye space: x across the picture, y the depth along the line of sight, z up the picture.
// With an eye (two-point and bird's-eye views, the two-point one being the bird's-eye view
// without pitch) the eye is the origin and a ray from it to P is every t * P; a parallel view
// has no eye, and the ray to P comes along y from in front of it.
struct Camera {
    double c, s, cp, sp, D, d, h, X0, Y0, nearDepth;
    bool parallel;

    explicit Camera(const Projection& p)
        : c(p.c), s(p.sn), cp(p.kind == ViewKind::TwoPoint ? 1 : p.cp),
          sp(p.kind == ViewKind::TwoPoint ? 0 : p.sp), D(p.D), d(p.d), h(p.h), X0(p.X0), Y0(p.Y0),
          nearDepth(p.kind == ViewKind::Parallel ? -HUGE_VAL : p.nearDepth),
          parallel(p.kind == ViewKind::Parallel) {}

    Vec3 direction(Vec3 m) const {
        const double across = m.x * c - m.y * s, ahead = m.x * s + m.y * c;
        return {across, ahead * cp - m.z * sp, ahead * sp + m.z * cp};
    }
    Vec3 point(Vec3 m) const {
        const Vec3 r = direction(m);
        if (parallel) return r;
        return {r.x, r.y + (D + d) * cp + h * sp, r.z + (D + d) * sp - h * cp};
    }
    Vec2 image(Vec3 q) const {
        if (parallel) return {q.x + X0, q.z + Y0};
        return {q.x * d / q.y + X0, q.z * d / q.y + h + Y0};
    }
    // The end of a-b at the near plane, when a lies behind it and b in front.
    Vec3 clipped(Vec3 a, Vec3 b) const {
        const double t = (nearDepth - a.y) / (b.y - a.y);
        return {a.x + (b.x - a.x) * t, nearDepth, a.z + (b.z - a.z) * t};
    }
};

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct ImageEdge {
    Vec2 a, b;
    double length, slack; // slack: the tolerance as a fraction of the edge
    // The end b is the start of the next edge too unless the near plane cut it off.
    bool ownEnd;
};

// A face in eye space with what the tests need ready: its plane n.X = k, the inverse of its
// axes' Gram matrix for local coordinates, its outline edges on the picture.
struct PreparedFace {
    const model::Face* face;
    Vec3 o, u, v, n;
    double k;
    double g00, g01, g11; // inverse Gram matrix
    double nLength;
    // The outlines' box in local coordinates, widened by the margin and a little more for
    // rounding: a point outside it is neither inside an outline nor near one.
    Box2 localBox;
    std::vector<ImageEdge> edges;
    Box2 box;
    double minDepth = 0;
    // No point of the face, nor any within the outline margin of it, lies nearer than this:
    // a point no deeper than it cannot be covered by the face.
    double coverDepth = 0;
    // How far beyond the face's picture box the outline margin can carry a covered point's
    // picture; NaN when no such bound holds (the face reaches the near plane or behind the eye).
    double pictureReach = 0;
    bool crossesNear = false;

    Vec2 local(Vec3 p) const {
        const Vec3 r = p - o;
        const double ru = dot(r, u), rv = dot(r, v);
        return {g00 * ru + g01 * rv, g01 * ru + g11 * rv};
    }
};

void addImageEdge(const Camera& cam, PreparedFace& f, Vec3 a, Vec3 b) {
    const bool aBehind = !(a.y > cam.nearDepth), bBehind = !(b.y > cam.nearDepth);
    if (aBehind || bBehind) f.crossesNear = true;
    if (aBehind && bBehind) return;
    if (aBehind) a = cam.clipped(a, b);
    if (bBehind) b = cam.clipped(b, a);
    const Vec2 ia = cam.image(a), ib = cam.image(b);
    const double l = length(ib - ia);
    const ImageEdge e{ia, ib, l, l > 0 ? Tol / l : 0, bBehind};
    f.edges.push_back(e);
    f.box.add(e.a), f.box.add(e.b);
    f.minDepth = std::min({f.minDepth, a.y, b.y});
}

// A point within `slack` of the face moves on the picture by at most slack (|d| + |x / y|
// |d|) / y along x, and likewise along the other axis, where y is its depth (at least the
// cover depth) and |x / y| is largest at a corner of the picture.
double pictureReach(const Camera& cam, const PreparedFace& f, double slack) {
    if (cam.parallel) return slack;
    if (f.crossesNear || !(f.coverDepth > 0)) return NAN;
    const double across = std::max(std::fabs(f.box.x0 - cam.X0), std::fabs(f.box.x1 - cam.X0));
    const double up =
        std::max(std::fabs(f.box.y0 - cam.h - cam.Y0), std::fabs(f.box.y1 - cam.h - cam.Y0));
    return slack * (std::fabs(cam.d) + std::max(across, up)) / f.coverDepth;
}

bool prepare(const Camera& cam, const model::Face& face, PreparedFace& f) {
    f.face = &face;
    f.o = cam.point(face.origin), f.u = cam.direction(face.u), f.v = cam.direction(face.v);
    f.n = cross(f.u, f.v);
    f.k = dot(f.n, f.o);
    const double uu = dot(f.u, f.u), uv = dot(f.u, f.v), vv = dot(f.v, f.v);
    const double det = uu * vv - uv * uv;
    if (!finite(f.o) || !finite(f.n) || !std::isfinite(f.k) || !(det > 1e-18 * uu * vv))
        return false;
    f.g00 = vv / det, f.g01 = -uv / det, f.g11 = uu / det;
    f.minDepth = HUGE_VAL;
    for (const model::Loop& loop : face.outlines)
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const auto at = [&](Vec2 p) { return f.o + p.x * f.u + p.y * f.v; };
            addImageEdge(cam, f, at(loop[j]), at(loop[i]));
        }
    f.nLength = length(f.n);
    for (const model::Loop& loop : face.outlines)
        for (Vec2 p : loop) f.localBox.add(p);
    const double reach = std::max({std::fabs(f.localBox.x0), std::fabs(f.localBox.x1),
                                   std::fabs(f.localBox.y0), std::fabs(f.localBox.y1)});
    f.localBox = f.localBox.padded(Tol * (1 + 1e-6) + 1e-9 * reach);
    // The margin moves a point by at most Tol along each axis, so by Tol (|u| + |v|) in
    // depth; the last term covers the rounding of the depths themselves.
    const double slack = Tol * (length(f.u) + length(f.v));
    f.coverDepth = f.minDepth - slack - 1e-9 * (1 + std::fabs(f.minDepth) + slack);
    f.pictureReach = pictureReach(cam, f, slack);
    return !f.edges.empty() && std::isfinite(f.box.x0) && std::isfinite(f.box.x1) &&
           std::isfinite(f.box.y0) && std::isfinite(f.box.y1);
}

// True when the face covers eye-space point P: the ray meets the face's plane more than the
// tolerance before P, in front of the near plane, and inside its outline.
bool insideFace(const PreparedFace& f, Vec3 hit) {
    const Vec2 p = f.local(hit);
    return f.localBox.meets(Box2{p.x, p.y, p.x, p.y}) &&
           model::insideOutlines(f.face->outlines, p, Tol);
}

bool coversInParallel(const PreparedFace& f, Vec3 P) {
    // The ray to P runs along y: it meets the plane at P - s (0, 1, 0).
    if (!(std::fabs(f.n.y) > 1e-12 * f.nLength)) return false;
    const double s = (dot(f.n, P) - f.k) / f.n.y;
    if (!(s > Tol)) return false;
    return insideFace(f, {P.x, P.y - s, P.z});
}

bool covers(const Camera& cam, const PreparedFace& f, Vec3 P, double pLength) {
    if (cam.parallel) return coversInParallel(f, P);
    const double g = dot(f.n, P);
    if (!(std::fabs(g) > 1e-12 * f.nLength * pLength)) return false; // seen edge on
    const double t = f.k / g;
    if (!(t > 0) || !((1 - t) * pLength > Tol)) return false;
    const Vec3 hit = t * P;
    if (!(hit.y > cam.nearDepth)) return false;
    return insideFace(f, hit);
}

// One segment in eye space, clipped to the near plane, with its picture.
struct Clipped {
    Vec3 a, b;
    Vec2 ia, ib;
    bool parallel = false; // then the picture is the segment's own affine image

    // The eye-space point whose picture lies at fraction t of the picture's line.
    Vec3 at(double t) const {
        const double s = parallel ? t : t * a.y / ((1 - t) * b.y + t * a.y);
        return a + s * (b - a);
    }
    // The fraction of the picture's line at which eye-space parameter s appears.
    double pictureFraction(double s) const {
        return parallel ? s : s * b.y / ((1 - s) * a.y + s * b.y);
    }
};

bool clip(const Camera& cam, const Line3DRecord& s, Clipped& c) {
    c.a = cam.point({s.x1, s.y1, s.z1});
    c.b = cam.point({s.x2, s.y2, s.z2});
    c.parallel = cam.parallel;
    if (!finite(c.a) || !finite(c.b)) return false;
    const bool aBehind = !(c.a.y > cam.nearDepth), bBehind = !(c.b.y > cam.nearDepth);
    if (aBehind && bBehind) return false;
    if (aBehind) c.a = cam.clipped(c.a, c.b);
    if (bBehind) c.b = cam.clipped(c.b, c.a);
    c.ia = cam.image(c.a), c.ib = cam.image(c.b);
    return std::isfinite(c.ia.x) && std::isfinite(c.ia.y) && std::isfinite(c.ib.x) &&
           std::isfinite(c.ib.y);
}

void addIfInside(std::vector<double>& cuts, double t) {
    if (t > 0 && t < 1) cuts.push_back(t);
}

// An end of an edge on the segment's picture; one outside the segment's box widened by the
// tolerance is farther than that from it.
void endCut(const Clipped& c, const Box2& near, Vec2 r, double rr, Vec2 p,
            std::vector<double>& cuts) {
    if (near.x0 <= p.x && p.x <= near.x1 && near.y0 <= p.y && p.y <= near.y1 &&
        model::distanceToSegment(p, c.ia, c.ib) <= Tol)
        addIfInside(cuts, dot(p - c.ia, r) / rr);
}

// Where the picture of the segment crosses the picture of the face's outline.
void edgeCuts(const Clipped& c, const Box2& near, const PreparedFace& f,
              std::vector<double>& cuts) {
    const Vec2 r = c.ib - c.ia;
    const double rr = dot(r, r), rl = std::sqrt(rr);
    for (const ImageEdge& e : f.edges) {
        const Vec2 q = e.b - e.a;
        const double den = cross(r, q);
        if (std::fabs(den) > 1e-12 * rl * e.length) {
            const double t = cross(e.a - c.ia, q) / den, u = cross(e.a - c.ia, r) / den;
            if (u >= -e.slack && u <= 1 + e.slack) addIfInside(cuts, t);
        }
        // Ends of an edge running along the segment; each corner once, as the start of its edge.
        endCut(c, near, r, rr, e.a, cuts);
        if (e.ownEnd) endCut(c, near, r, rr, e.b, cuts);
    }
}

// Where the segment pierces the face's plane, and where the ray from the eye starts to meet
// the plane in front of the near plane.
void planeCuts(const Camera& cam, const Clipped& c, const PreparedFace& f,
               std::vector<double>& cuts) {
    const double ga = dot(f.n, c.a), gb = dot(f.n, c.b);
    const double fa = ga - f.k, fb = gb - f.k;
    if ((fa > 0 && fb < 0) || (fa < 0 && fb > 0))
        addIfInside(cuts, c.pictureFraction(fa / (fa - fb)));
    if (!f.crossesNear || cam.parallel) return;
    const double alpha = f.k * c.a.y - cam.nearDepth * ga;
    const double beta = f.k * (c.b.y - c.a.y) - cam.nearDepth * (gb - ga);
    if (std::fabs(beta) > 0) addIfInside(cuts, c.pictureFraction(-alpha / beta));
}

// The eye-space point of the face's plane on the ray of picture point q; its depth is not
// finite when the ray runs along the plane.
Vec3 planePointAt(const Camera& cam, const PreparedFace& f, Vec2 q) {
    if (cam.parallel) {
        const double x = q.x - cam.X0, z = q.y - cam.Y0;
        return {x, (f.k - f.n.x * x - f.n.z * z) / f.n.y, z};
    }
    const Vec3 r{(q.x - cam.X0) / cam.d, 1, (q.y - cam.h - cam.Y0) / cam.d};
    return (f.k / dot(f.n, r)) * r;
}

struct DepthRange {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
};

// The depths of the face's plane over a picture rectangle. They are reached at its corners,
// as the inverse depth is affine on the picture (the depth itself in a parallel view); false
// when the plane does not lie in front of the eye over all of the rectangle.
bool planeDepths(const Camera& cam, const PreparedFace& f, const Box2& r, DepthRange& out) {
    for (const Vec2 q : {Vec2{r.x0, r.y0}, Vec2{r.x1, r.y0}, Vec2{r.x0, r.y1}, Vec2{r.x1, r.y1}}) {
        const double y = planePointAt(cam, f, q).y;
        if (!std::isfinite(y) || !(cam.parallel || y > 0)) return false;
        out.lo = std::min(out.lo, y), out.hi = std::max(out.hi, y);
    }
    return true;
}

// True when segment a-b meets the rectangle, or passes too near to tell.
bool meetsBox(Vec2 a, Vec2 b, const Box2& r) {
    if (std::max(a.x, b.x) < r.x0 || std::min(a.x, b.x) > r.x1 || std::max(a.y, b.y) < r.y0 ||
        std::min(a.y, b.y) > r.y1)
        return false;
    int sides = 0;
    for (const Vec2 q : {Vec2{r.x0, r.y0}, Vec2{r.x1, r.y0}, Vec2{r.x0, r.y1}, Vec2{r.x1, r.y1}}) {
        const double side = cross(b - a, q - a);
        sides |= side > 0 ? 1 : side < 0 ? 2 : 3;
    }
    return sides == 3;
}

// True when the face covers every point whose picture lies in the rectangle and that lies
// more than the tolerance behind the plane's deepest point over it, which is `depth`.
bool coversRectangle(const Camera& cam, const PreparedFace& f, const Box2& r, double& depth) {
    if (r.x0 < f.box.x0 || r.x1 > f.box.x1 || r.y0 < f.box.y0 || r.y1 > f.box.y1) return false;
    for (const ImageEdge& e : f.edges)
        if (meetsBox(e.a, e.b, r)) return false;
    DepthRange range;
    if (!planeDepths(cam, f, r, range)) return false;
    // What covers() counts as seen edge on, with room to spare, anywhere in the rectangle.
    const auto rayLength = [&](double x, double y) {
        const double across = (x - cam.X0) / cam.d, up = (y - cam.h - cam.Y0) / cam.d;
        return std::sqrt(1 + across * across + up * up);
    };
    const double longest = std::max({rayLength(r.x0, r.y0), rayLength(r.x1, r.y0),
                                     rayLength(r.x0, r.y1), rayLength(r.x1, r.y1)});
    if (cam.parallel ? !(std::fabs(f.n.y) > 1e-9 * f.nLength)
                     : !(std::fabs(f.k) > 1e-9 * f.nLength * range.hi * longest))
        return false;
    // No outline edge crosses the rectangle, so its centre says whether it is inside.
    const Vec2 centre{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    if (!model::insideOutlines(f.face->outlines, f.local(planePointAt(cam, f, centre)), 0))
        return false;
    depth = range.hi;
    return true;
}

// Boxes known to be neither empty nor unbounded.
bool overlap(const Box2& a, const Box2& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

struct Run {
    double t0, t1;
    bool hidden;
};

// Neighbouring runs of one kind become one; a run shorter on the picture than the tolerance
// takes the kind of the run before it (or after it, at the start), so no flicker of tiny
// pieces is left where faces touch or lines graze an outline.
void settle(std::vector<Run>& runs, double pictureLength) {
    const auto merge = [&runs] {
        std::size_t kept = 0;
        for (const Run& r : runs) {
            if (kept > 0 && runs[kept - 1].hidden == r.hidden)
                runs[kept - 1].t1 = r.t1;
            else
                runs[kept++] = r;
        }
        runs.resize(kept);
    };
    merge();
    for (bool changed = true; changed && runs.size() > 1;) {
        changed = false;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if ((runs[i].t1 - runs[i].t0) * pictureLength >= Tol) continue;
            runs[i].hidden = i > 0 ? runs[i - 1].hidden : runs[i + 1].hidden;
            changed = true;
            break;
        }
        merge();
    }
}

// Faces by cell, each cell's a run of one array, in the order of the faces.
class CellLists {
  public:
    void fill(std::size_t cellCount, const std::vector<std::pair<int, int>>& placed) {
        start_.assign(cellCount + 1, 0);
        for (const auto& p : placed) ++start_[static_cast<std::size_t>(p.first) + 1];
        for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
        faces_.resize(placed.size());
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        for (const auto& p : placed) faces_[next[static_cast<std::size_t>(p.first)]++] = p.second;
    }
    std::span<const int> of(int cell) const {
        const auto i = static_cast<std::size_t>(cell);
        return {faces_.data() + start_[i], start_[i + 1] - start_[i]};
    }

  private:
    std::vector<int> faces_;
    std::vector<std::size_t> start_; // cell i's faces are [start_[i], start_[i + 1])
};

// The grid of face pictures. Each cell lists the faces that may cover a point whose picture
// falls in it, except those that a face covering the whole cell hides there: wherever such a
// face would cover a point of the cell, the nearer one covers it too. And where a segment
// lies wholly behind that face within a cell, the face alone answers for the cell. Leaving
// faces out so changes no answer and saves their cuts and tests.
class FaceIndex {
  public:
    FaceIndex(const Camera& cam, const std::vector<PreparedFace>& faces, const Box2& bounds)
        : grid_(bounds, faces.size()), cover_(grid_.cellCount(), {HUGE_VAL, -1}),
          own_(faces.size(), {0, -1, 0, -1}), listed_(faces.size()), needed_(faces.size(), 0) {
        findCovers(cam, faces);
        Placed placed;
        for (std::size_t i = 0; i < faces.size(); ++i)
            add(cam, faces[i], static_cast<int>(i), placed);
        neededIn_.fill(grid_.cellCount(), placed.needed);
        alwaysIn_.fill(grid_.cellCount(), placed.always);
    }

    // The faces the segment's picture meets, once each: those whose own cells (their picture
    // box widened by the tolerance) it passes, less those needed in none of the cells it
    // passes. A face is found through its own cells, so only the few needed ones are asked
    // whether the segment passes one, not every face listed along the way.
    void along(const Clipped& c, std::vector<int>& out) {
        out.assign(wide_.begin(), wide_.end());
        cells_.clear();
        grid_.cellsAlong(c.ia, c.ib, Tol, cells_);
        listed_.next();
        ++query_;
        marked_.clear();
        for (int cell : cells_) {
            markNeeded(c, cell);
            for (int face : alwaysIn_.of(cell))
                if (listed_.firstTime(face)) out.push_back(face);
        }
        for (const Marked& m : marked_)
            if (passesOwnCell(m) && listed_.firstTime(m.face)) out.push_back(m.face);
    }

  private:
    // A face found needed in a cell the segment passes, and that cell.
    struct Marked {
        int face, cell;
    };
    // Where add puts each face: the cells it is needed in, and those where it is needed
    // wherever it is found, as nothing bounds where it may cover points.
    struct Placed {
        std::vector<std::pair<int, int>> needed, always;
    };
    // The face that covers everything in the cell behind `depth`, the least such depth.
    struct Cover {
        double depth;
        int face;
    };
    static constexpr long long MaxCells = model::BoxGrid::MaxCellsPerItem;

    void markNeeded(const Clipped& c, int cell) {
        const Cover& cover = cover_[static_cast<std::size_t>(cell)];
        if (cover.face >= 0 && behind(c, grid_.cellBox(cell), cover.depth)) {
            mark(cover.face, cell);
            return;
        }
        for (int face : neededIn_.of(cell)) mark(face, cell);
    }
    void mark(int face, int cell) {
        auto& stamp = needed_[static_cast<std::size_t>(face)];
        if (stamp == query_) return;
        stamp = query_;
        marked_.push_back({face, cell});
    }
    bool passesOwnCell(const Marked& m) const {
        const model::BoxGrid::Span& own = own_[static_cast<std::size_t>(m.face)];
        if (grid_.holds(own, m.cell)) return true;
        return std::any_of(cells_.begin(), cells_.end(),
                           [&](int cell) { return grid_.holds(own, cell); });
    }

    // Nearest faces first, so that a cell soon has a near cover and the faces behind it need
    // no test there: a face covering a cell lies no nearer over it than its nearest corner.
    // Of covers at one depth the first face keeps the cell, whatever the order of the tests.
    void findCovers(const Camera& cam, const std::vector<PreparedFace>& faces) {
        std::vector<int> order;
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (mayCover(cam, faces[i])) order.push_back(static_cast<int>(i));
        std::stable_sort(order.begin(), order.end(), [&faces](int a, int b) {
            return faces[static_cast<std::size_t>(a)].minDepth <
                   faces[static_cast<std::size_t>(b)].minDepth;
        });
        for (int i : order) {
            const PreparedFace& f = faces[static_cast<std::size_t>(i)];
            const double nearest = f.minDepth - 1e-6 * (1 + std::fabs(f.minDepth));
            grid_.visitCells(f.box.padded(Tol), MaxCells, [&](int index, int c, int r) {
                Cover& cover = cover_[static_cast<std::size_t>(index)];
                if (cover.face >= 0 && cover.depth < nearest) return;
                const Box2 box = grid_.cellBox(c, r);
                double depth = 0;
                if (bounded(box) && coversRectangle(cam, f, rounded(box), depth) &&
                    (depth < cover.depth || (depth == cover.depth && i < cover.face)))
                    cover = {depth, i};
            });
        }
    }
    bool mayCover(const Camera& cam, const PreparedFace& f) const {
        return !f.crossesNear &&
               (cam.parallel || f.minDepth > std::max(double(cam.nearDepth), 0.0) + Tol) &&
               f.box.x1 - f.box.x0 >= grid_.cellWidth() &&
               f.box.y1 - f.box.y0 >= grid_.cellHeight();
    }

    // A face goes into its own cells and into those its outline margin reaches on the
    // picture, so that every cell where it may cover a point says whether it is needed there.
    // Its own cells are where segments find a face: its picture box widened by the tolerance.
    void add(const Camera& cam, const PreparedFace& f, int i, Placed& placed) {
        model::BoxGrid::Span& own = own_[static_cast<std::size_t>(i)];
        if (grid_.cellSpan(f.box.padded(Tol), own)) {
            if (static_cast<long long>(own.c1 - own.c0 + 1) * (own.r1 - own.r0 + 1) > MaxCells) {
                wide_.push_back(i);
                return;
            }
        } else {
            own = {0, -1, 0, -1};
        }
        const double margin = f.pictureReach * (1 + 1e-6);
        const auto neededIn = [&](int index, int c, int r) {
            const Cover& cover = cover_[static_cast<std::size_t>(index)];
            if (!(cover.face >= 0 && hiddenIn(cam, f, c, r, cover.depth)))
                placed.needed.push_back({index, i});
        };
        if (!std::isfinite(margin) ||
            !grid_.visitCells(f.box.padded(std::max(Tol, margin)), MaxCells, neededIn)) {
            for (int c = own.c0; c <= own.c1; ++c)
                for (int r = own.r0; r <= own.r1; ++r) {
                    const int index = grid_.cellIndex(c, r);
                    placed.needed.push_back({index, i});
                    placed.always.push_back({index, i});
                }
        }
    }

    static bool bounded(const Box2& b) {
        return std::isfinite(b.x0) && std::isfinite(b.x1) && std::isfinite(b.y0) &&
               std::isfinite(b.y1);
    }
    // A cell widened by far more than the rounding of a picture coordinate, so that every
    // point the grid puts in the cell lies inside it.
    static Box2 rounded(const Box2& b) {
        return b.padded(1e-9 * (b.x1 - b.x0 + b.y1 - b.y0 + std::fabs(b.x0) + std::fabs(b.y0) +
                                std::fabs(b.x1) + std::fabs(b.y1)));
    }
    // True when a point at `depth` or deeper is more than the tolerance behind the cover.
    static bool beyond(double depth, double cover) {
        return depth > cover + Tol * (1 + 1e-6) + 1e-9 * (1 + std::fabs(depth) + std::fabs(cover));
    }

    // True when every point in the cell that the face could cover lies beyond the cover.
    bool hiddenIn(const Camera& cam, const PreparedFace& f, int column, int row,
                  double cover) const {
        double nearest = f.coverDepth;
        if (beyond(nearest, cover)) return true;
        const Box2 box = grid_.cellBox(column, row);
        DepthRange range;
        if (bounded(box) && planeDepths(cam, f, rounded(box), range))
            nearest = std::max(nearest, range.lo);
        return beyond(nearest, cover);
    }

    // True when the part of the segment whose picture lies in the cell lies beyond the cover:
    // the picture is clipped to the cell, and depth changes monotonically along it.
    static bool behind(const Clipped& c, const Box2& cell, double cover) {
        if (!bounded(cell)) return false;
        const Box2 r = rounded(cell);
        double t0 = 0, t1 = 1;
        const Vec2 d = c.ib - c.ia;
        const auto clipAxis = [&](double p, double dp, double lo, double hi) {
            if (dp == 0) return lo <= p && p <= hi;
            double u0 = (lo - p) / dp, u1 = (hi - p) / dp;
            if (u0 > u1) std::swap(u0, u1);
            t0 = std::max(t0, u0), t1 = std::min(t1, u1);
            return t0 <= t1;
        };
        if (!clipAxis(c.ia.x, d.x, r.x0, r.x1) || !clipAxis(c.ia.y, d.y, r.y0, r.y1)) return true;
        return beyond(std::min(c.at(t0).y, c.at(t1).y), cover);
    }

    model::BoxGrid grid_;
    CellLists neededIn_, alwaysIn_;
    std::vector<Cover> cover_;
    std::vector<model::BoxGrid::Span> own_; // by face
    std::vector<int> wide_;
    std::vector<int> cells_;
    std::vector<Marked> marked_;
    model::SeenStamps listed_;
    std::vector<std::uint32_t> needed_; // the query that last found the face needed
    std::uint32_t query_ = 0;
};

class Pass {
  public:
    Pass(const Projection& p, std::span<const model::Face> faces)
        : p_(p), cam_(p), faces_(prepareAll(faces)), index_(cam_, faces_, bounds_) {}

    void run(int index, const Line3DRecord& s, std::vector<SegmentPiece>& out) {
        LineRecord line;
        if (!projectSegment(p_, s, line)) return;
        Clipped c;
        runs_.clear();
        if (!clip(cam_, s, c))
            runs_.push_back({0, 1, false});
        else
            classify(c);
        for (const Run& r : runs_) out.push_back(piece(index, line, r));
    }

  private:
    std::vector<PreparedFace> prepareAll(std::span<const model::Face> faces) {
        std::vector<PreparedFace> prepared;
        for (const model::Face& face : faces) {
            PreparedFace f;
            if (!prepare(cam_, face, f)) continue;
            bounds_.add(f.box);
            reach_.push_back({f.box, f.minDepth});
            prepared.push_back(std::move(f));
        }
        return prepared;
    }

    // The runs of the segment into runs_.
    void classify(const Clipped& c) {
        candidates(c);
        cuts_.assign({0.0, 1.0});
        const double pictureLength = length(c.ib - c.ia);
        if (pictureLength > Tol)
            for (const Near& n : near_) {
                const PreparedFace* f = n.face;
                edgeCuts(c, box_, *f, cuts_);
                planeCuts(cam_, c, *f, cuts_);
            }
        std::sort(cuts_.begin(), cuts_.end());
        for (std::size_t i = 0; i + 1 < cuts_.size(); ++i) {
            if (!(cuts_[i + 1] > cuts_[i])) continue;
            runs_.push_back(
                {cuts_[i], cuts_[i + 1], hiddenAt(c.at((cuts_[i] + cuts_[i + 1]) / 2))});
        }
        if (runs_.empty()) runs_.push_back({0, 1, hiddenAt(c.at(0.5))});
        settle(runs_, pictureLength);
    }

    // The faces whose pictures the segment's picture passes and that reach nearer than it.
    void candidates(const Clipped& c) {
        found_.clear();
        near_.clear();
        lastCover_ = nullptr;
        index_.along(c, found_);
        Box2 box;
        box.add(c.ia), box.add(c.ib);
        box_ = box.padded(Tol);
        const double farthest = std::max(c.a.y, c.b.y);
        for (int i : found_) {
            const Reach& r = reach_[static_cast<std::size_t>(i)];
            if (overlap(r.box, box_) && r.minDepth < farthest)
                near_.push_back({faces_[static_cast<std::size_t>(i)].coverDepth,
                                 &faces_[static_cast<std::size_t>(i)]});
        }
        // By the depth before which they cannot cover anything, so that the faces that may
        // cover a point are a run at the start of the list.
        std::sort(near_.begin(), near_.end(),
                  [](const Near& a, const Near& b) { return a.coverDepth < b.coverDepth; });
    }

    // Any covering face will do, so the likeliest are asked first: the one that covered the
    // last piece, then the faces from just in front of the point towards the eye.
    bool hiddenAt(Vec3 P) {
        // A covering face meets the ray nearer than P; that needs P in front of the eye, or
        // the ray of a parallel view, for depth to order them.
        const bool ordered = cam_.parallel || P.y > 0;
        const double pLength = length(P);
        if (lastCover_ && covers(cam_, *lastCover_, P, pLength)) return true;
        auto end = near_.end();
        if (ordered)
            end = std::partition_point(near_.begin(), near_.end(),
                                       [&P](const Near& n) { return P.y > n.coverDepth; });
        for (auto it = end; it != near_.begin();) {
            const PreparedFace* f = (--it)->face;
            if (f != lastCover_ && covers(cam_, *f, P, pLength)) return lastCover_ = f, true;
        }
        return false;
    }

    static SegmentPiece piece(int index, const LineRecord& line, const Run& r) {
        // The ends of the whole line are kept bit for bit; cuts fall between them.
        const auto lerp = [](float a, float b, double t) {
            return t <= 0 ? a : t >= 1 ? b : static_cast<float>(a + (double(b) - a) * t);
        };
        return {index,
                lerp(line.x1, line.x2, r.t0),
                lerp(line.y1, line.y2, r.t0),
                lerp(line.x1, line.x2, r.t1),
                lerp(line.y1, line.y2, r.t1),
                r.hidden};
    }

    const Projection& p_;
    Camera cam_;
    // What picks a face for a segment, packed apart from the rest so that the many faces
    // the grid offers cost one small read each.
    struct Reach {
        Box2 box;
        double minDepth;
    };
    std::vector<Reach> reach_;
    Box2 bounds_; // of every face's picture
    std::vector<PreparedFace> faces_;
    FaceIndex index_;
    std::vector<int> found_;
    struct Near {
        double coverDepth;
        const PreparedFace* face;
    };
    std::vector<Near> near_;
    Box2 box_; // the segment's picture box widened by the tolerance
    const PreparedFace* lastCover_ = nullptr;
    std::vector<double> cuts_;
    std::vector<Run> runs_;
};

} // namespace

std::vector<SegmentPiece> hiddenLinePieces(const Projection& p,
                                           std::span<const Line3DRecord> segments,
                                           std::span<const model::Face> faces) {
    Pass pass(p, faces);
    std::vector<SegmentPiece> pieces;
    pieces.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        pass.run(static_cast<int>(i), segments[i], pieces);
    return pieces;
}

} // namespace kestrel
