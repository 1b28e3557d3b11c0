// Projecting a model's segments into result lines.
#include "perspective/model_projection.h"

#include "perspective/segment_projection.h"

#include <cmath>

namespace kestrel {

// A saved drawing holds numbers only: Jw_cad and our own reader would take an infinity or a NaN
// for a coordinate as it is and draw nonsense.
bool finiteEnds(const LineRecord& r) {
    return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2);
}

namespace {

using SegmentProjection = bool (*)(const Projection&, const Line3DRecord&, LineRecord&);

// The loop for one view kind: with the kind's arithmetic inlined, and nothing but the clip test
// deciding per segment, it runs close to the bare arithmetic.
template <SegmentProjection projectOne>
int projectAs(std::span<const Line3DRecord> segments, const Projection& p, std::uint8_t layer,
              std::span<LineRecord> out, int* nonFinite) {
    // A copy of our own: the result lines hold floats too, so through the caller's reference
    // every store to a line would make the compiler load the view's numbers again.
    const Projection view = p;
    int written = 0;
    const int room = static_cast<int>(out.size());
    for (const Line3DRecord& segment : segments) {
        if (written == room) break;
        LineRecord& line = out[written];
        if (!projectOne(view, segment, line)) continue;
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

} // namespace

int projectInto(std::span<const Line3DRecord> segments, const Projection& p, std::uint8_t layer,
                std::span<LineRecord> out, int* nonFinite) {
    using namespace segment_projection;
    switch (p.kind) {
    case ViewKind::Bird:
        return projectAs<birdSegment>(segments, p, layer, out, nonFinite);
    case ViewKind::Parallel:
        return projectAs<parallelSegment>(segments, p, layer, out, nonFinite);
    case ViewKind::TwoPoint:
        break;
    }
    return projectAs<twoPointSegment>(segments, p, layer, out, nonFinite);
}

void project(const Model& model, const ViewParameters& view, Origins origins, Perspective& out) {
    // Sized up to one line a segment, then cut to what was written: a kept output of the
    // same model keeps its memory, and only the lines a clip left out are set again.
    out.lines.resize(model.segments.size());
    const Projection p = makeProjection(view, origins.x, origins.y);
    const int n = projectInto(model.segments, p, model.layer, out.lines);
    out.lines.resize(static_cast<std::size_t>(n));
}

Perspective project(const Model& model, const ViewParameters& view, Origins origins) {
    Perspective result;
    project(model, view, origins, result);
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
