// The two elevations of a layer pair placed in model space by their boundary lines.
#include "model/elevation_faces.h"

#include "model/builder_support.h"
#include "model/placement.h"

namespace kestrel {
namespace {

using model::Point3;

using Frame = model::PairFrame<float>;

// Plain functions over the templates of the same name, so that buildPair can deduce a callable
// type from them; a bare template name could not be passed.
Point3 rightSidePoint(const Frame& f, float x, float y) {
    return model::rightSidePoint(f, x, y);
}
Point3 leftSidePoint(const Frame& f, float x, float y) {
    return model::leftSidePoint(f, x, y);
}

// Both elevations of the pair, one segment per line, in table order. A pair without both
// boundary lines contributes nothing.
template <typename RightPlace, typename LeftPlace>
void buildPair(ModelTables& m, const DrawingTables& t, int leftCode, int pair,
               RightPlace rightPlace, LeftPlace leftPlace) {
    // frameOf indexes ReferenceTable with pair unchecked, so the range is tested first.
    if (pair < 0 || pair >= static_cast<int>(m.ReferenceTable.size())) return;
    const Frame f = model::frameOf<float>(m, pair);
    // Written as a negated "greater than" so that a NaN boundary is turned away along with values
    // of -1 or less.
    if (!(f.lowX0 > -1 && f.lowX1 > -1)) return;
    const int last = model::lineLast(t);
    for (int i = 0; i <= last; ++i) {
        const LineRecord& line = t.LineTable[i];
        Point3 p1, p2;
        // The right side sits eight layer codes above the left: pair 9 has left code 49 and right
        // code 57.
        if (line.layer == leftCode + 8) {
            p1 = rightPlace(f, line.x1, line.y1);
            p2 = rightPlace(f, line.x2, line.y2);
        } else if (line.layer == leftCode) {
            p1 = leftPlace(f, line.x1, line.y1);
            p2 = leftPlace(f, line.x2, line.y2);
        } else {
            continue;
        }
        // A failed append ends the whole pair; segments appended before it stay.
        if (!appendSegment(m, model::modelSegment(p1, p2, line.lineType))) return;
    }
}

} // namespace

// leftCode picks the drawing lines and pair picks the frame, so the caller must pass two that
// belong together.
void MAKEDATA(ModelTables& m, const DrawingTables& t, int leftCode, int pair) {
    buildPair(m, t, leftCode, pair, rightSidePoint, leftSidePoint);
}

void KAKUDOMEN(ModelTables& m, const DrawingTables& t, int leftCode, int pair) {
    // The angle is read before buildPair makes its own check, and from a different table, so pair
    // is tested here too.
    if (pair < 0 || pair >= static_cast<int>(m.PairAngleTable.size())) return;
    const float theta = m.PairAngleTable[pair];
    const model::Turn<float> r = model::turnOf<float>(theta);
    buildPair(
        m, t, leftCode, pair,
        [&r](const Frame& f, float x, float y) { return model::turnedRightSidePoint(f, r, x, y); },
        [&r](const Frame& f, float x, float y) { return model::turnedLeftSidePoint(f, r, x, y); });
}

} // namespace kestrel
