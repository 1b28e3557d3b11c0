// The projection of one model segment for each view kind, clipped at a near plane in front of
// the eye where the kind has an eye.
#pragma once

#include "drawing/element_records.h"
#include "perspective/view_kinds.h"

#include <optional>

namespace kestrel {

// The view in drawing units: angle in radians, building-to-picture-plane distance D,
// picture-plane-to-eye distance d (at least 1) and eye height h.
struct ViewParameters {
    float theta = 0;
    float D = 0;
    float d = 1;
    float h = 0;
    ViewKind kind = ViewKind::TwoPoint;
    float pitch = 0; // radians, downwards; the two-point kind ignores it
};

struct Projection {
    ViewKind kind = ViewKind::TwoPoint;
    float cp = 1, sp = 0; // cos and sin of the pitch
    // The bird's-eye picture moved up or down so that the building's corner on the ground
    // lands where the two-point perspective of the same view puts it.
    float birdShift = 0;
    float c = 1, sn = 0; // cos and sin of the view angle
    float D = 0, d = 1, h = 0;
    float X0 = 0, Y0 = 0; // where the eye's vertical line and the ground line fall on the sheet
    // Points whose depth in front of the eye is at or below this are clipped away.
    float nearDepth = 0.01f;
};

Projection makeProjection(const ViewParameters& view, float X0, float Y0);

// Where the horizon line lies on the sheet, or nothing when the kind has none in view (a
// parallel view, or a bird's-eye view looking straight down).
std::optional<float> horizonY(const Projection& p);

// Projects a segment into `out` (end points only; the record's other fields stay). The part
// behind the near plane is cut off, so nothing is ever drawn mirrored; false when the whole
// segment lies behind it.
bool projectSegment(const Projection& p, const Line3DRecord& segment, LineRecord& out);

} // namespace kestrel
