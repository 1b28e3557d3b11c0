// Plan layers 0-0 to 1-F become outlines and upright walls at their texts' heights.
#include "model/plan_data.h"

#include "drawing/full_width_numbers.h"
#include "model/builder_support.h"

namespace kestrel {
namespace {

using model::Point3;

constexpr int PlanLayerCount = 32; // groups 0 and 1

// Bottom and top in drawing units; -1 stands for none. They carry over from layer to layer.
struct Heights {
    float bottom = -1;
    float top = -1;
};

// Each height text on the layer overwrites both heights, so the last one decides.
void readHeightTexts(const DrawingTables& t, int layer, float scale, Heights& h) {
    const int last = model::textLast(t);
    for (int i = 0; i <= last; ++i) {
        if (t.TextTable[i].layer != layer) continue;
        const std::string s = halfWidthNumbersSjis(t.TextStrings[i]);
        const model::PlusSplit split = model::splitAtPlus(s);
        if (split.p <= 1) {
            // A plus sign with nothing before it is the number's own sign.
            h.bottom = leadingNumber(s) / scale;
            h.top = -1;
        } else {
            h.bottom = split.a / scale;
            h.top = (split.b + split.a) / scale;
        }
    }
}

// The outline at the bottom, and for a wall the top outline and the two vertical edges.
bool appendWall(ModelTables& m, const LineRecord& line, float ox, float oy, const Heights& h) {
    const float px1 = line.x1 - ox, py1 = line.y1 - oy;
    const float px2 = line.x2 - ox, py2 = line.y2 - oy;
    const auto seg = [&](Point3 a, Point3 b) {
        return appendSegment(m, model::modelSegment(a, b, line.lineType));
    };
    if (!seg({px1, py1, h.bottom}, {px2, py2, h.bottom})) return false;
    if (!(h.top > 0)) return true;
    return seg({px1, py1, h.top}, {px2, py2, h.top}) &&
           seg({px1, py1, h.bottom}, {px1, py1, h.top}) &&
           seg({px2, py2, h.bottom}, {px2, py2, h.top});
}

} // namespace

void SUIHEIMENDATA(ModelTables& m, const DrawingTables& t, float originLayer, float scale) {
    float ox = -1, oy = -1;
    const int lastPoint = model::pointLast(t);
    for (int i = 0; i <= lastPoint; ++i) {
        if (t.PointTable[i].layer == originLayer) {
            ox = t.PointTable[i].x;
            oy = t.PointTable[i].y;
        }
    }
    if (ox == -1) return;
    Heights h;
    const int lastLine = model::lineLast(t);
    for (int layer = 0; layer < PlanLayerCount; ++layer) {
        readHeightTexts(t, layer, scale, h);
        if (!(ox > -1 && h.bottom > -1)) continue;
        for (int i = 0; i <= lastLine; ++i) {
            if (t.LineTable[i].layer != layer) continue;
            if (!appendWall(m, t.LineTable[i], ox, oy, h)) return; // no slot left
        }
    }
}

} // namespace kestrel
