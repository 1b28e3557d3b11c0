// Projecting a model's segments into result lines.
#include "perspective/model_projection.h"

#include <cmath>

namespace kestrel {

// A saved drawing holds numbers only: Jw_cad and our own reader would take an infinity or a NaN
// for a coordinate as it is and draw nonsense.
bool finiteEnds(const LineRecord& r) {
    return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2);
}

int projectInto(std::span<const Line3DRecord> segments, const Projection& p, std::uint8_t layer,
                std::span<LineRecord> out, int* nonFinite) {
    int written = 0;
    const int room = static_cast<int>(out.size());
    for (const Line3DRecord& segment : segments) {
        if (written == room) break;
        LineRecord& line = out[written];
        if (!projectSegment(p, segment, line)) continue;
        if (!finiteEnds(line)) {
            if (nonFinite) ++*nonFinite;
            continue;
        }
        line.lineType = 1;
        line.pen = 2;
        line.layer = layer;
        line.reserved = {};
        ++written;
    }
    return written;
}

Perspective project(const Model& model, const ViewParameters& view, Origins origins) {
    Perspective result;
    result.lines.resize(model.segments.size());
    const Projection p = makeProjection(view, origins.x, origins.y);
    const int n = projectInto(model.segments, p, model.layer, result.lines);
    result.lines.resize(static_cast<std::size_t>(n));
    return result;
}

Model keptModel(const ModelTables& m, const KeptDrawing& kept) {
    Model model;
    const auto begin = m.KeptSegments.begin() + kept.first;
    model.segments.assign(begin, begin + kept.count);
    model.origins = {kept.originX, kept.originY};
    model.scale = kept.scale;
    model.sheetWidth = kept.sheetWidth;
    model.layer = static_cast<std::uint8_t>(kept.k + 1);
    return model;
}

} // namespace kestrel
