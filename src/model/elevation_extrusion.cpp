// Elevation drawings on layers 8-0 to 8-E pushed through their depth ranges.
#include "model/elevation_extrusion.h"

#include "drawing/full_width_numbers.h"
#include "model/builder_support.h"

namespace kestrel {
namespace {

using model::Point3;

// Left-side layers 8-0 to 8-7 push along X, right-side layers 8-8 to 8-E along Y; 8-F is
// not an extrusion layer.
constexpr int LeftFirst = 128, LeftEnd = 136;
constexpr int RightFirst = 136, RightEnd = 143;

// The depth switch and the half's range; both carry over from layer to layer.
struct Depth {
    bool on = false;
    float start = 0;
    float end = 0;
};

// The last depth text on the layer decides: with a plus sign it sets the range and turns
// the switch on, without one it only turns the switch off.
void readDepthTexts(const DrawingTables& t, int layer, float scale, Depth& d) {
    const int last = model::textLast(t);
    for (int i = 0; i <= last; ++i) {
        if (t.TextTable[i].layer != layer) continue;
        const model::PlusSplit split = model::splitAtPlus(halfWidthNumbersSjis(t.TextStrings[i]));
        d.on = split.p > 0;
        if (!d.on) continue;
        d.start = split.a / scale;
        d.end = (split.b + split.a) / scale;
    }
}

// Where an elevation point lands at a given depth.
using Place = Point3 (*)(const ModelTables& m, float x, float y, float depth);

Point3 placeLeft(const ModelTables& m, float x, float y, float depth) {
    return {depth, m.LeftOriginX - x, y - m.OriginY};
}

Point3 placeRight(const ModelTables& m, float x, float y, float depth) {
    return {x - m.RightOriginX, depth, y - m.OriginY};
}

// The copy at the start depth, the edges swept by the two end points, the copy at the end.
bool appendPushed(ModelTables& m, const LineRecord& line, const Depth& d, Place place) {
    const Point3 s1 = place(m, line.x1, line.y1, d.start);
    const Point3 s2 = place(m, line.x2, line.y2, d.start);
    const Point3 e1 = place(m, line.x1, line.y1, d.end);
    const Point3 e2 = place(m, line.x2, line.y2, d.end);
    const auto seg = [&](Point3 a, Point3 b) {
        return appendSegment(m, model::modelSegment(a, b, line.lineType));
    };
    return seg(s1, s2) && seg(s1, e1) && seg(s2, e2) && seg(e1, e2);
}

// One half; returns false once the run's slots are used up.
bool pushHalf(ModelTables& m, const DrawingTables& t, float scale, int first, int end,
              Place place) {
    Depth d; // each half starts switched off, with the range 0 to 0
    const int last = model::lineLast(t);
    for (int layer = first; layer < end; ++layer) {
        readDepthTexts(t, layer, scale, d);
        if (!d.on) continue;
        for (int i = 0; i <= last; ++i) {
            if (t.LineTable[i].layer != layer) continue;
            if (!appendPushed(m, t.LineTable[i], d, place)) return false;
        }
    }
    return true;
}

} // namespace

void RITUMENPUSH(ModelTables& m, const DrawingTables& t, float scale) {
    if (!pushHalf(m, t, scale, LeftFirst, LeftEnd, placeLeft)) return;
    pushHalf(m, t, scale, RightFirst, RightEnd, placeRight);
}

} // namespace kestrel
