// Hidden-line removal: each projected segment cut into the pieces nearer faces cover or not.
#pragma once

#include "drawing/element_records.h"
#include "model/faces.h"
#include "perspective/projection.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kestrel {

// A part of segment `segment` on the picture, from its start to its end in the segment's own
// direction; `hidden` when a face nearer the eye covers it.
struct SegmentPiece {
    int segment = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool hidden = false;
};

// Every segment that reaches in front of the near plane, as its pieces in model order and
// along each segment from its start. The pieces of a segment join end to end and together are
// exactly the line that projectSegment draws for it; none is shorter than the geometry
// tolerance unless the whole line is. Visibility is decided in model space: a piece is hidden
// when the ray from the eye to its middle meets a face more than the tolerance before it,
// inside the face's outline and in front of the near plane. So a line lying in a face is never
// hidden by it, and a line piercing a face is cut where it pierces it.
std::vector<SegmentPiece> hiddenLinePieces(const Projection& p,
                                           std::span<const Line3DRecord> segments,
                                           std::span<const model::Face> faces);

} // namespace kestrel
