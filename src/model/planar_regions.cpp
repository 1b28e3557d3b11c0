// Splitting a layer's lines into a planar arrangement and walking its outer boundaries.
#include "model/planar_regions.h"

#include "model/box_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace kestrel::model {

namespace {

// Drawings are at most a few metres of paper; anything beyond this is garbage in the file.
constexpr double FarCoordinate = 1e9;
// Split points of one layer beyond which its crossings cannot be the drawing of a building.
constexpr std::size_t MaxSplitPoints = 1'000'000;

bool usable(const Segment2& s, double tolerance) {
    for (double v : {s.a.x, s.a.y, s.b.x, s.b.y})
        if (!std::isfinite(v) || std::fabs(v) > FarCoordinate) return false;
    return length(s.b - s.a) > tolerance;
}

// The parameter on s of the point nearest to p.
double parameterOf(const Segment2& s, Vec2 p) {
    const Vec2 d = s.b - s.a;
    return std::clamp(dot(p - s.a, d) / dot(d, d), 0.0, 1.0);
}

// Where segments i and j meet: a proper crossing, and every end point of one that lies on the
// other (a T, a touch, the ends of a collinear overlap).
void addMeetings(const std::vector<Segment2>& s, int i, int j, double tol,
                 std::vector<std::vector<double>>& splits) {
    const Segment2 &p = s[i], &q = s[j];
    const Vec2 r = p.b - p.a, u = q.b - q.a;
    const double denom = cross(r, u);
    if (std::fabs(denom) > 1e-12 * length(r) * length(u)) {
        const double tp = cross(q.a - p.a, u) / denom, tq = cross(q.a - p.a, r) / denom;
        if (tp > 0 && tp < 1 && tq > 0 && tq < 1) {
            splits[i].push_back(tp);
            splits[j].push_back(tq);
        }
    }
    for (Vec2 e : {q.a, q.b})
        if (distanceToSegment(e, p.a, p.b) <= tol) splits[i].push_back(parameterOf(p, e));
    for (Vec2 e : {p.a, p.b})
        if (distanceToSegment(e, q.a, q.b) <= tol) splits[j].push_back(parameterOf(q, e));
}

// Points closer than the tolerance become one vertex, found through a hash of tolerance-
// sized cells and their neighbours.
class VertexWelder {
  public:
    explicit VertexWelder(double tolerance) : tol_(tolerance) {}

    int vertexOf(Vec2 p) {
        const auto cx = static_cast<std::int64_t>(std::floor(p.x / tol_));
        const auto cy = static_cast<std::int64_t>(std::floor(p.y / tol_));
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                auto it = cells_.find(key(cx + dx, cy + dy));
                if (it == cells_.end()) continue;
                for (int v : it->second)
                    if (length(points[v] - p) <= tol_) return v;
            }
        points.push_back(p);
        const int v = static_cast<int>(points.size()) - 1;
        cells_[key(cx, cy)].push_back(v);
        return v;
    }

    std::vector<Vec2> points;

  private:
    static std::uint64_t key(std::int64_t x, std::int64_t y) {
        return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xffffffff);
    }
    double tol_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// The split parameters of every line; false when there are too many to afford.
bool splitParameters(const std::vector<Segment2>& s, double tol,
                     std::vector<std::vector<double>>& splits) {
    Box2 bounds;
    for (const auto& seg : s) bounds.add(seg.a), bounds.add(seg.b);
    BoxGrid grid(bounds, s.size());
    std::vector<Box2> boxes(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        boxes[i].add(s[i].a), boxes[i].add(s[i].b);
        boxes[i] = boxes[i].padded(tol);
        grid.insert(static_cast<int>(i), boxes[i]);
    }
    SeenStamps seen(s.size());
    std::vector<int> near;
    std::size_t total = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        splits[i].push_back(0), splits[i].push_back(1);
        near.clear();
        grid.collect(boxes[i], near);
        seen.next();
        for (int j : near) {
            if (j <= static_cast<int>(i) || !seen.firstTime(j) || !boxes[i].meets(boxes[j]))
                continue;
            addMeetings(s, static_cast<int>(i), j, tol, splits);
        }
        total += splits[i].size();
        if (total > MaxSplitPoints) return false;
    }
    return true;
}

struct Graph {
    std::vector<Vec2> points;
    std::vector<std::pair<int, int>> edges; // each undirected edge once
};

Graph arrangement(const std::vector<Segment2>& s, double tol,
                  std::vector<std::vector<double>>& splits) {
    VertexWelder welder(tol);
    std::vector<std::pair<int, int>> edges;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto& ts = splits[i];
        std::sort(ts.begin(), ts.end());
        int previous = -1;
        for (double t : ts) {
            const int v = welder.vertexOf(s[i].a + t * (s[i].b - s[i].a));
            if (previous >= 0 && v != previous)
                edges.emplace_back(std::min(previous, v), std::max(previous, v));
            previous = v;
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return {std::move(welder.points), std::move(edges)};
}

// Half-edge 2k runs from edges[k].first to .second, 2k+1 back. Around each vertex the
// outgoing half-edges are sorted by angle; the walk turns to the next one clockwise, which
// keeps the region being walked on its left, so bounded regions come out counter-clockwise
// and the outside of each connected group clockwise.
std::vector<Loop> outerWalks(const Graph& g) {
    const std::size_t halfCount = g.edges.size() * 2;
    const auto from = [&](std::size_t h) {
        return h % 2 ? g.edges[h / 2].second : g.edges[h / 2].first;
    };
    const auto to = [&](std::size_t h) { return from(h ^ 1); };
    std::vector<std::vector<std::size_t>> around(g.points.size());
    for (std::size_t h = 0; h < halfCount; ++h) around[from(h)].push_back(h);
    std::vector<double> angle(halfCount);
    std::vector<std::size_t> position(halfCount);
    for (std::size_t h = 0; h < halfCount; ++h) {
        const Vec2 d = g.points[to(h)] - g.points[from(h)];
        angle[h] = std::atan2(d.y, d.x);
    }
    for (auto& list : around) {
        std::sort(list.begin(), list.end(), [&](auto a, auto b) { return angle[a] < angle[b]; });
        for (std::size_t k = 0; k < list.size(); ++k) position[list[k]] = k;
    }
    const auto next = [&](std::size_t h) {
        const std::size_t twin = h ^ 1;
        const auto& list = around[to(h)];
        const std::size_t k = position[twin];
        return list[(k + list.size() - 1) % list.size()];
    };
    std::vector<bool> walked(halfCount, false);
    std::vector<Loop> outlines;
    for (std::size_t start = 0; start < halfCount; ++start) {
        if (walked[start]) continue;
        Loop loop;
        for (std::size_t h = start; !walked[h]; h = next(h)) {
            walked[h] = true;
            loop.push_back(g.points[from(h)]);
        }
        if (twiceArea(loop) < 0) outlines.push_back(std::move(loop));
    }
    return outlines;
}

bool oddCrossings(const Loop& loop, Vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vec2 a = loop[i], b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

bool nearAnEdge(const Loop& loop, Vec2 p, double margin) {
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        if (distanceToSegment(p, loop[j], loop[i]) <= margin) return true;
    return false;
}

Box2 boxOf(const Loop& loop) {
    Box2 b;
    for (Vec2 p : loop) b.add(p);
    return b;
}

// A group drawn inside another's outline (a window not touching its wall) adds nothing to
// what the outer one encloses. Groups never cross, so one point tells which side it is on.
void dropNested(std::vector<Loop>& outlines) {
    std::vector<Box2> boxes;
    for (const Loop& l : outlines) boxes.push_back(boxOf(l));
    // Only outlines whose boxes meet can hold one another; the grid finds those, so a layer
    // of many small outlines costs no comparison of every pair.
    Box2 bounds;
    for (const Box2& b : boxes) bounds.add(b);
    BoxGrid grid(bounds, outlines.size());
    for (std::size_t i = 0; i < outlines.size(); ++i) grid.insert(static_cast<int>(i), boxes[i]);
    SeenStamps seen(outlines.size());
    std::vector<int> near;
    std::vector<bool> nested(outlines.size(), false);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        near.clear();
        grid.collect(boxes[i], near);
        seen.next();
        for (int k : near) {
            const auto j = static_cast<std::size_t>(k);
            if (!seen.firstTime(k) || j == i || nested[j] || !boxes[j].meets(boxes[i])) continue;
            if (oddCrossings(outlines[j], outlines[i].front())) {
                nested[i] = true;
                break;
            }
        }
    }
    std::vector<Loop> kept;
    for (std::size_t i = 0; i < outlines.size(); ++i)
        if (!nested[i]) kept.push_back(std::move(outlines[i]));
    outlines.swap(kept);
}

} // namespace

double twiceArea(const Loop& loop) {
    double a = 0;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        a += cross(loop[j], loop[i]);
    return loop.empty() ? 0 : a;
}

std::vector<Loop> enclosingOutlines(const std::vector<Segment2>& lines, double tolerance) {
    std::vector<Segment2> s;
    for (const auto& l : lines)
        if (usable(l, tolerance)) s.push_back(l);
    std::vector<std::vector<double>> splits(s.size());
    if (s.empty() || !splitParameters(s, tolerance, splits)) return {};
    std::vector<Loop> outlines = outerWalks(arrangement(s, tolerance, splits));
    // A sliver thinner than the tolerance encloses nothing a face could show.
    std::erase_if(outlines,
                  [tolerance](const Loop& l) { return -twiceArea(l) <= tolerance * tolerance; });
    dropNested(outlines);
    return outlines;
}

bool insideOutlines(const std::vector<Loop>& outlines, Vec2 p, double margin) {
    for (const Loop& loop : outlines)
        if (oddCrossings(loop, p) || nearAnEdge(loop, p, margin)) return true;
    return false;
}

} // namespace kestrel::model
