// Building the faces of elevation pairs, plan solids and extrusions from the drawing tables.
#include "model/faces.h"

#include "model/builder_support.h"
#include "model/geometry_tolerance.h"
#include "model/placement.h"

namespace kestrel::model {

namespace {

Vec3 vec(const Point3T<double>& p) {
    return {p.x, p.y, p.z};
}

// A face whose local point (x, y) is place(x, y): the placements are affine, so three points
// fix the map exactly.
template <typename Place> Face faceThrough(Place place, std::vector<Loop> outlines) {
    Face f;
    f.origin = vec(place(0.0, 0.0));
    f.u = vec(place(1.0, 0.0)) - f.origin;
    f.v = vec(place(0.0, 1.0)) - f.origin;
    f.outlines = std::move(outlines);
    return f;
}

std::vector<Segment2> layerLines(const DrawingTables& t, int layer) {
    std::vector<Segment2> lines;
    const int last = lineLast(t);
    for (int i = 0; i <= last; ++i) {
        const LineRecord& l = t.LineTable[i];
        if (l.layer == layer) lines.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
    }
    return lines;
}

// The rectangle a drawing line sweeps from w0 to w1: local x runs along the line in drawing
// units, local y is the sweep. place(x, y, w) puts a drawing point at sweep w.
template <typename Place>
void appendSweep(std::vector<Face>& faces, const Segment2& line, double w0, double w1,
                 Place place) {
    const double len = length(line.b - line.a);
    if (!(len > GeometryTolerance) || !(std::fabs(w1 - w0) > GeometryTolerance)) return;
    const Vec2 dir = (1 / len) * (line.b - line.a);
    const auto local = [&](double s, double w) {
        const Vec2 p = line.a + s * dir;
        return place(p.x, p.y, w);
    };
    faces.push_back(faceThrough(local, {Loop{{0, w0}, {len, w0}, {len, w1}, {0, w1}}}));
}

// One face per closed outline rather than one for all of them: a face's picture then covers
// only its own outline, so the spatial index offers a line just the outlines near it instead
// of every outline of the layer.
template <typename Place>
void appendOutlineFaces(std::vector<Face>& faces, Place place, const std::vector<Loop>& outlines) {
    for (const Loop& loop : outlines) faces.push_back(faceThrough(place, {loop}));
}

// One layer of an elevation pair.
template <typename Place>
void appendElevationLayer(std::vector<Face>& faces, const DrawingTables& t, int layer,
                          Place place) {
    appendOutlineFaces(faces, place, enclosingOutlines(layerLines(t, layer), GeometryTolerance));
}

template <typename Place>
void appendPushedLayer(std::vector<Face>& faces, const DrawingTables& t, int layer, const Depth& d,
                       Place place) {
    const std::vector<Segment2> lines = layerLines(t, layer);
    for (const Segment2& l : lines) appendSweep(faces, l, d.start, d.end, place);
    if (!(std::fabs(double(d.end) - d.start) > GeometryTolerance)) return;
    const std::vector<Loop> outlines = enclosingOutlines(lines, GeometryTolerance);
    if (outlines.empty()) return;
    for (double w : {double(d.start), double(d.end)}) {
        const auto cap = [&](double x, double y) { return place(x, y, w); };
        appendOutlineFaces(faces, cap, outlines);
    }
}

template <typename Place>
void appendPushedHalf(std::vector<Face>& faces, const DrawingTables& t, float scale, int first,
                      int end, Place place) {
    Depth d; // each half starts switched off, with the range 0 to 0
    for (int layer = first; layer < end; ++layer) {
        readDepthTexts(t, layer, scale, d);
        if (d.on) appendPushedLayer(faces, t, layer, d, place);
    }
}

void appendPlanLayer(std::vector<Face>& faces, const DrawingTables& t, int layer,
                     const PlanOrigin& o, const Heights& h) {
    const std::vector<Segment2> lines = layerLines(t, layer);
    const auto place = [&](double x, double y, double z) {
        return Point3T<double>{x - o.x, y - o.y, z};
    };
    for (const Segment2& l : lines) appendSweep(faces, l, h.bottom, h.top, place);
    const std::vector<Loop> outlines = enclosingOutlines(lines, GeometryTolerance);
    if (outlines.empty()) return;
    for (double z : {double(h.bottom), double(h.top)}) {
        const auto cap = [&](double x, double y) { return place(x, y, z); };
        appendOutlineFaces(faces, cap, outlines);
    }
}

} // namespace

void appendPairFaces(std::vector<Face>& faces, const ModelTables& m, const DrawingTables& t,
                     int leftCode, int pair) {
    if (pair < 0 || pair >= static_cast<int>(m.ReferenceTable.size())) return;
    if (pair >= static_cast<int>(m.PairAngleTable.size())) return;
    const PairFrame<double> f = frameOf<double>(m, pair);
    if (!(f.lowX0 > -1 && f.lowX1 > -1)) return;
    const float theta = m.PairAngleTable[pair];
    if (theta != 0) {
        const Turn<double> r = turnOf<double>(theta);
        appendElevationLayer(faces, t, leftCode + 8,
                             [&](double x, double y) { return turnedRightSidePoint(f, r, x, y); });
        appendElevationLayer(faces, t, leftCode,
                             [&](double x, double y) { return turnedLeftSidePoint(f, r, x, y); });
        return;
    }
    appendElevationLayer(faces, t, leftCode + 8,
                         [&](double x, double y) { return rightSidePoint(f, x, y); });
    appendElevationLayer(faces, t, leftCode,
                         [&](double x, double y) { return leftSidePoint(f, x, y); });
}

void appendPlanFaces(std::vector<Face>& faces, const DrawingTables& t, float originLayer,
                     float scale) {
    const std::optional<PlanOrigin> origin = planOrigin(t, originLayer);
    if (!origin || !usablePlanOrigin(*origin)) return;
    const PlanOrigin& o = *origin;
    Heights h;
    for (int layer = 0; layer < PlanLayerCount; ++layer) {
        readHeightTexts(t, layer, scale, h);
        // Walls exist only with a top above the ground; a solid needs it above its bottom.
        if (!(h.bottom > -1 && h.top > 0 && h.top > h.bottom)) continue;
        appendPlanLayer(faces, t, layer, o, h);
    }
}

void appendExtrusionFaces(std::vector<Face>& faces, const ModelTables& m, const DrawingTables& t,
                          float scale) {
    appendPushedHalf(faces, t, scale, PushLeftFirst, PushLeftEnd,
                     [&m](double x, double y, double w) { return pushedLeftPoint(m, x, y, w); });
    appendPushedHalf(faces, t, scale, PushRightFirst, PushRightEnd,
                     [&m](double x, double y, double w) { return pushedRightPoint(m, x, y, w); });
}

} // namespace kestrel::model
