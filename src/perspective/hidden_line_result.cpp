// Building a drawing's faces and writing its seen (and covered) pieces as result lines.
#include "perspective/hidden_line_result.h"

#include "model/layer_pairs.h"
#include "perspective/hidden_lines.h"

#include <iterator>
#include <span>

namespace kestrel {

namespace {

constexpr int HiddenLineType = 2;

} // namespace

std::vector<model::Face> drawingFaces(const ModelTables& m, const DrawingTables& t, float scale) {
    std::vector<model::Face> faces;
    // A failed boundary search can leave a pair's row half filled, and the status is shared by the
    // whole model, so one failure drops the faces of every pair. Plan and extrusion faces are
    // still added.
    if (m.ConversionStatus == ConversionFailure::None)
        for (int i = 0; i < ElevationPairCount; ++i)
            model::appendPairFaces(faces, m, t, leftCodeOfPair(i), i);
    model::appendPlanFaces(faces, t, /*originLayer=*/0, scale);
    model::appendExtrusionFaces(faces, m, t, scale);
    return faces;
}

// The drawing's own record must already be at the back of Kept. It stores a start and a count
// rather than pointers, which stay right when KeptFaces grows: with 10 faces kept, 4 new ones are
// recorded as first 10, count 4.
void keepFaces(ModelTables& m, std::vector<model::Face> faces) {
    KeptDrawing& kept = m.Kept.back();
    kept.firstFace = static_cast<int>(m.KeptFaces.size());
    kept.faceCount = static_cast<int>(faces.size());
    m.KeptFaces.insert(m.KeptFaces.end(), std::make_move_iterator(faces.begin()),
                       std::make_move_iterator(faces.end()));
}

int writeHiddenLineResult(ModelTables& m, const Projection& p, const KeptDrawing& kept,
                          HiddenLines mode, int base, int room) {
    const std::span<const Line3DRecord> segments(m.KeptSegments.data() + kept.first,
                                                 static_cast<std::size_t>(kept.count));
    const std::span<const model::Face> faces(m.KeptFaces.data() + kept.firstFace,
                                             static_cast<std::size_t>(kept.faceCount));
    std::vector<SegmentPiece> pieces = hiddenLinePieces(p, segments, faces);
    // Dropped before the room check, so covered pieces take no room: three pieces with one covered
    // fit a room of 2 in `remove` but not in `dashed`.
    if (mode == HiddenLines::remove) std::erase_if(pieces, [](const auto& s) { return s.hidden; });
    // One segment can be cut into several pieces, so the need is known only after cutting.
    if (static_cast<long long>(pieces.size()) > room) return -1;
    // k counts from zero, so the first drawing's lines go on layer 1.
    const auto layer = static_cast<std::uint8_t>(kept.k + 1);
    int written = 0;
    for (const SegmentPiece& s : pieces) {
        LineRecord& line = m.PerspLineTable[static_cast<std::size_t>(base + written++)];
        line.x1 = s.x1, line.y1 = s.y1, line.x2 = s.x2, line.y2 = s.y2;
        line.lineType = s.hidden ? HiddenLineType : 1;
        line.pen = 2;
        line.layer = layer;
        line.reserved = {};
    }
    return written;
}

} // namespace kestrel
