// Plan layers 0-0 to 1-F become outlines and upright walls at their texts' heights.
#include "model/plan_data.h"

#include "model/builder_support.h"

namespace kestrel {
namespace {

using model::Point3;

using model::Heights;
using model::PlanLayerCount;

// The outline at the bottom, and for a wall the top outline and the two vertical edges.
bool appendWall(ModelTables& m, const LineRecord& line, float ox, float oy, const Heights& h) {
    const float px1 = line.x1 - ox, py1 = line.y1 - oy;
    const float px2 = line.x2 - ox, py2 = line.y2 - oy;
    const auto seg = [&](Point3 a, Point3 b) { return model::modelSegment(a, b, line.lineType); };
    const int index = m.PerspLineCount + m.Line3DLast + 1;
    const bool wall = h.top > 0;
    if (!wall || index < 0 || index > ResultCapacity - 4) {
        // One at a time, so that a run out of slots keeps those that found one.
        if (!appendSegment(m, seg({px1, py1, h.bottom}, {px2, py2, h.bottom}))) return false;
        if (!wall) return true;
        return appendSegment(m, seg({px1, py1, h.top}, {px2, py2, h.top})) &&
               appendSegment(m, seg({px1, py1, h.bottom}, {px1, py1, h.top})) &&
               appendSegment(m, seg({px2, py2, h.bottom}, {px2, py2, h.top}));
    }
    // Built in their slots, the counter set once: every byte stored to a segment could be the
    // counter for all the compiler knows, which would make it load the counter again after each.
    Line3DRecord* slot = &m.Line3DTable[static_cast<std::size_t>(index)];
    slot[0] = seg({px1, py1, h.bottom}, {px2, py2, h.bottom});
    slot[1] = seg({px1, py1, h.top}, {px2, py2, h.top});
    slot[2] = seg({px1, py1, h.bottom}, {px1, py1, h.top});
    slot[3] = seg({px2, py2, h.bottom}, {px2, py2, h.top});
    m.Line3DLast += 4;
    return true;
}

} // namespace

void SUIHEIMENDATA(ModelTables& m, const DrawingTables& t, float originLayer, float scale) {
    const std::optional<model::PlanOrigin> origin = model::planOrigin(t, originLayer);
    if (!origin || !model::usablePlanOrigin(*origin)) return;
    const float ox = origin->x, oy = origin->y;
    Heights h;
    const model::LayerSlots lines(t.LineTable, model::lineLast(t), 0, PlanLayerCount);
    const model::LayerSlots texts(t.TextTable, model::textLast(t), 0, PlanLayerCount);
    for (int layer = 0; layer < PlanLayerCount; ++layer) {
        model::readHeightTexts(t, texts.on(layer), scale, h);
        if (!(h.bottom > -1)) continue;
        for (const int i : lines.on(layer))
            if (!appendWall(m, t.LineTable[i], ox, oy, h)) return; // no slot left
    }
}

} // namespace kestrel
