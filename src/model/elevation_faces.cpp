// The two elevations of a layer pair placed in model space by their boundary lines.
#include "model/elevation_faces.h"

#include "model/builder_support.h"

#include <cmath>

namespace kestrel {
namespace {

using model::Point3;

// The pair's two recorded boundary lines and the elevation origins they are read against.
struct PairFrame {
    float lowX0, lowY0, rise0, run0; // right-side elevation's boundary line
    float lowX1, lowY1, rise1, run1; // left-side elevation's boundary line
    float rightOriginX, leftOriginX, originY;
};

PairFrame frameOf(const ModelTables& m, int pair) {
    const auto& r = m.ReferenceTable[pair][0];
    const auto& l = m.ReferenceTable[pair][1];
    return {r[lowX], r[lowY], r[rise],        r[run],        l[lowX],  l[lowY],
            l[rise], l[run],  m.RightOriginX, m.LeftOriginX, m.OriginY};
}

// The lean of the left-side boundary line at drawing height y: how far the right-side face
// has moved toward -Y since the line's lower end.
float leanLeft(const PairFrame& f, float y) {
    return f.run1 * (y - f.lowY1) / f.rise1;
}
// The lean of the right-side boundary line at height y, toward +X.
float leanRight(const PairFrame& f, float y) {
    return f.run0 * (y - f.lowY0) / f.rise0;
}

Point3 rightSidePoint(const PairFrame& f, float x, float y) {
    return {x - f.rightOriginX, (f.leftOriginX - f.lowX1) - leanLeft(f, y), y - f.originY};
}

Point3 leftSidePoint(const PairFrame& f, float x, float y) {
    return {(f.lowX0 - f.rightOriginX) + leanRight(f, y), f.leftOriginX - x, y - f.originY};
}

// The same points turned by theta about the vertical axis through the pair's corner point,
// worked out from each point's distance from the corner along its elevation and the
// boundary line's lean, so the unturned point is never rounded on the way.
struct Turn {
    float c, s;
};

Point3 turnedRightSidePoint(const PairFrame& f, const Turn& r, float x, float y) {
    const float xc = f.lowX0 - f.rightOriginX, yc = f.leftOriginX - f.lowX1;
    const float u = x - f.lowX0, t = leanLeft(f, y);
    return {u * r.c + t * r.s + xc, u * r.s - t * r.c + yc, y - f.originY};
}

Point3 turnedLeftSidePoint(const PairFrame& f, const Turn& r, float x, float y) {
    const float xc = f.lowX0 - f.rightOriginX, yc = f.leftOriginX - f.lowX1;
    const float t = leanRight(f, y), v = f.lowX1 - x;
    return {t * r.c - v * r.s + xc, t * r.s + v * r.c + yc, y - f.originY};
}

// Both elevations of the pair, one segment per line, in table order. A pair without both
// boundary lines contributes nothing.
template <typename RightPlace, typename LeftPlace>
void buildPair(ModelTables& m, const DrawingTables& t, int leftCode, int pair,
               RightPlace rightPlace, LeftPlace leftPlace) {
    if (pair < 0 || pair >= static_cast<int>(m.ReferenceTable.size())) return;
    const PairFrame f = frameOf(m, pair);
    if (!(f.lowX0 > -1 && f.lowX1 > -1)) return;
    const int last = model::lineLast(t);
    for (int i = 0; i <= last; ++i) {
        const LineRecord& line = t.LineTable[i];
        Point3 p1, p2;
        if (line.layer == leftCode + 8) {
            p1 = rightPlace(f, line.x1, line.y1);
            p2 = rightPlace(f, line.x2, line.y2);
        } else if (line.layer == leftCode) {
            p1 = leftPlace(f, line.x1, line.y1);
            p2 = leftPlace(f, line.x2, line.y2);
        } else {
            continue;
        }
        if (!appendSegment(m, model::modelSegment(p1, p2, line.lineType))) return;
    }
}

} // namespace

void MAKEDATA(ModelTables& m, const DrawingTables& t, int leftCode, int pair) {
    buildPair(m, t, leftCode, pair, rightSidePoint, leftSidePoint);
}

void KAKUDOMEN(ModelTables& m, const DrawingTables& t, int leftCode, int pair) {
    if (pair < 0 || pair >= static_cast<int>(m.PairAngleTable.size())) return;
    const float theta = m.PairAngleTable[pair];
    const Turn r{std::cos(theta), std::sin(theta)};
    buildPair(
        m, t, leftCode, pair,
        [&r](const PairFrame& f, float x, float y) { return turnedRightSidePoint(f, r, x, y); },
        [&r](const PairFrame& f, float x, float y) { return turnedLeftSidePoint(f, r, x, y); });
}

} // namespace kestrel
