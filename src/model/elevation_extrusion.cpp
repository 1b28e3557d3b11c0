// Elevation drawings on layers 8-0 to 8-E pushed through their depth ranges.
#include "model/elevation_extrusion.h"

#include "model/builder_support.h"

#include <optional>

namespace kestrel {
namespace {

using model::Point3;

using model::Depth;

// Where an elevation point lands at a given depth.
using Place = Point3 (*)(const ModelTables& m, float x, float y, float depth);

Point3 placeLeft(const ModelTables& m, float x, float y, float depth) {
    return model::pushedLeftPoint(m, x, y, depth);
}

Point3 placeRight(const ModelTables& m, float x, float y, float depth) {
    return model::pushedRightPoint(m, x, y, depth);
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

// The slots of the lines and texts on the extrusion layers of both halves. The lines are
// found only when some layer pushes: a drawing without elevations is not walked for them.
struct PushSlots {
    PushSlots(const DrawingTables& t)
        : table(t),
          texts(t.TextTable, model::textLast(t), model::PushLeftFirst, model::PushRightEnd) {}
    const model::LayerSlots& lines() {
        if (!lineSlots)
            lineSlots.emplace(table.LineTable, model::lineLast(table), model::PushLeftFirst,
                              model::PushRightEnd);
        return *lineSlots;
    }
    const DrawingTables& table;
    const model::LayerSlots texts;
    std::optional<model::LayerSlots> lineSlots;
};

// One half; returns false once the run's slots are used up.
bool pushHalf(ModelTables& m, const DrawingTables& t, float scale, int first, int end, Place place,
              PushSlots& slots) {
    Depth d; // each half starts switched off, with the range 0 to 0
    for (int layer = first; layer < end; ++layer) {
        model::readDepthTexts(t, slots.texts.on(layer), scale, d);
        if (!d.on) continue;
        for (const int i : slots.lines().on(layer))
            if (!appendPushed(m, t.LineTable[i], d, place)) return false;
    }
    return true;
}

} // namespace

void RITUMENPUSH(ModelTables& m, const DrawingTables& t, float scale) {
    PushSlots slots(t);
    if (!pushHalf(m, t, scale, model::PushLeftFirst, model::PushLeftEnd, placeLeft, slots)) return;
    pushHalf(m, t, scale, model::PushRightFirst, model::PushRightEnd, placeRight, slots);
}

} // namespace kestrel
