// Projecting a model's segments into result lines.
#include "perspective/model_projection.h"

#include "perspective/segment_projection.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Four lanes of single floats, in the compilers' own vector notation: each operation is the
// scalar one done four times, rounded the same way, so the lanes give the scalar bits.
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

struct Lanes {
    Floats4 x1, y1, x2, y2; // the projected ends
    Ints4 ahead;            // both ends in front of the near plane: no clip needed
    // All four coordinates are numbers. It may say no for numbers whose sum overflows; such
    // lanes are then judged one by one.
    Ints4 surelyFinite;
};

// The rows a, b, c, d become the columns: r0 = {a0, b0, c0, d0} and so on.
void transpose(Floats4 a, Floats4 b, Floats4 c, Floats4 d, Floats4& r0, Floats4& r1, Floats4& r2,
               Floats4& r3) {
    const Floats4 ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Floats4 ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Floats4 cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Floats4 cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    r0 = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    r1 = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    r2 = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    r3 = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// A segment's coordinates lie in a row, x1 y1 z1 x2 y2 z2: whole vectors are loaded from them
// and turned into lanes, instead of 24 single loads each put into its lane.
static_assert(offsetof(Line3DRecord, y1) == 4 && offsetof(Line3DRecord, z1) == 8 &&
              offsetof(Line3DRecord, x2) == 12 && offsetof(Line3DRecord, y2) == 16 &&
              offsetof(Line3DRecord, z2) == 20);

Floats4 firstFour(const Line3DRecord& s) {
    Floats4 v;
    std::memcpy(&v, &s.x1, sizeof v);
    return v;
}

// {a.y2, a.z2, b.y2, b.z2}
Floats4 lastTwo(const Line3DRecord& a, const Line3DRecord& b) {
    float v[4];
    std::memcpy(v, &a.y2, 2 * sizeof(float));
    std::memcpy(v + 2, &b.y2, 2 * sizeof(float));
    Floats4 r;
    std::memcpy(&r, v, sizeof r);
    return r;
}

// The two-point arithmetic of four segments at once, in the order and grouping of
// twoPointSegment and its helpers.
// The view's numbers, each in all four lanes, made once for the whole loop.
struct ViewLanes {
    explicit ViewLanes(const Projection& p)
        : c(splat(p.c)), sn(splat(p.sn)), dD(splat(p.d + p.D)), d(splat(p.d)),
          nearDepth(splat(p.nearDepth)), X0(splat(p.X0)), h(splat(p.h)), Y0(splat(p.Y0)) {}
    static Floats4 splat(float v) { return Floats4{v, v, v, v}; }
    Floats4 c, sn, dD, d, nearDepth, X0, h, Y0;
};

Lanes twoPointLanes(const ViewLanes& p, const Line3DRecord* s) {
    Floats4 X1, Y1, Z1, X2, Y2, Z2;
    transpose(firstFour(s[0]), firstFour(s[1]), firstFour(s[2]), firstFour(s[3]), X1, Y1, Z1, X2);
    const Floats4 low = lastTwo(s[0], s[1]), high = lastTwo(s[2], s[3]);
    Y2 = __builtin_shufflevector(low, high, 0, 2, 4, 6);
    Z2 = __builtin_shufflevector(low, high, 1, 3, 5, 7);
    const Floats4 Xr1 = X1 * p.c - Y1 * p.sn, Yr1 = X1 * p.sn + Y1 * p.c;
    const Floats4 Xr2 = X2 * p.c - Y2 * p.sn, Yr2 = X2 * p.sn + Y2 * p.c;
    const Floats4 depth1 = p.dD + Yr1, depth2 = p.dD + Yr2;
    Lanes l;
    l.ahead = (depth1 > p.nearDepth) & (depth2 > p.nearDepth);
    const Floats4 f1 = p.d / depth1, f2 = p.d / depth2;
    l.x1 = Xr1 * f1 + p.X0;
    l.y1 = (Z1 - p.h) * f1 + p.h + p.Y0;
    l.x2 = Xr2 * f2 + p.X0;
    l.y2 = (Z2 - p.h) * f2 + p.h + p.Y0;
    // An infinity or a NaN among them makes the sum one too, and zero times it a NaN.
    const Floats4 zero{};
    l.surelyFinite = ((l.x1 + l.y1) + (l.x2 + l.y2)) * zero == zero;
    return l;
}

bool allLanes(Ints4 mask) {
    std::uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    return (half[0] & half[1]) == ~std::uint64_t{0};
}

static_assert(offsetof(LineRecord, y1) == 4 && offsetof(LineRecord, x2) == 8 &&
              offsetof(LineRecord, y2) == 12 && offsetof(LineRecord, lineType) == 16 &&
              offsetof(LineRecord, pen) == 17 && offsetof(LineRecord, layer) == 18 &&
              offsetof(LineRecord, reserved) == 19 && sizeof(LineRecord{}.reserved) == 3);

// Four finished lines in a row, as the scalar loop would leave them: each line's coordinates
// stored as one vector, then its solid pen-2 fields and the cleared reserved bytes.
static_assert(sizeof(LineRecord) == 24);

// Bytes 16-23 of a finished line: lineType 1, pen 2, the layer, the reserved bytes cleared,
// and the two bytes of padding after them, stored as one word.
std::uint64_t solidPen2(std::uint8_t layer) {
    return std::bit_cast<std::uint64_t>(std::array<std::uint8_t, 8>{1, 2, layer, 0, 0, 0, 0, 0});
}

void writeLine(LineRecord& out, Floats4 ends, std::uint64_t tail) {
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    std::memcpy(bytes, &ends, sizeof ends);
    std::memcpy(bytes + offsetof(LineRecord, lineType), &tail, sizeof tail);
}

// Four finished lines in a row, as the scalar loop would leave them.
void writeLines(const Lanes& l, std::uint64_t tail, LineRecord* out) {
    Floats4 line0, line1, line2, line3;
    transpose(l.x1, l.y1, l.x2, l.y2, line0, line1, line2, line3);
    writeLine(out[0], line0, tail);
    writeLine(out[1], line1, tail);
    writeLine(out[2], line2, tail);
    writeLine(out[3], line3, tail);
}

// projectAs<twoPointSegment>, four segments at a time: the default view kind is the one a live
// view turns, and its division per end dominates the loop. Segments that need a clip, and the
// last few, go through the scalar path; every line and every store is the one it would make.
int projectTwoPoint(std::span<const Line3DRecord> segments, const Projection& p, std::uint8_t layer,
                    std::span<LineRecord> out, int* nonFinite) {
    const Projection view = p;
    const ViewLanes lanes(view);
    const std::uint64_t tail = solidPen2(layer);
    int written = 0;
    const int room = static_cast<int>(out.size());
    std::size_t i = 0;
    for (; i + 4 <= segments.size(); i += 4) {
        const Lanes l = twoPointLanes(lanes, &segments[i]);
        if (written + 4 <= room && allLanes(l.surelyFinite & l.ahead)) {
            writeLines(l, tail, &out[static_cast<std::size_t>(written)]);
            written += 4;
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            if (written == room) return written;
            LineRecord& line = out[static_cast<std::size_t>(written)];
            if (!l.ahead[k]) {
                if (!segment_projection::twoPointSegment(view, segments[i + k], line)) continue;
            } else {
                line.x1 = l.x1[k], line.y1 = l.y1[k], line.x2 = l.x2[k], line.y2 = l.y2[k];
            }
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
    }
    return written + projectAs<segment_projection::twoPointSegment>(
                         segments.subspan(i), view, layer,
                         out.subspan(static_cast<std::size_t>(written)), nonFinite);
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
    return projectTwoPoint(segments, p, layer, out, nonFinite);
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
