// The two-point perspective of one model segment, clipped at a near plane in front of the eye.
#pragma once

#include "drawing/element_records.h"

namespace kestrel {

// The view in drawing units: angle in radians, building-to-picture-plane distance D,
// picture-plane-to-eye distance d (at least 1) and eye height h.
struct ViewParameters {
    float theta = 0;
    float D = 0;
    float d = 1;
    float h = 0;
};

struct Projection {
    float c = 1, sn = 0; // cos and sin of the view angle
    float D = 0, d = 1, h = 0;
    float X0 = 0, Y0 = 0; // where the eye's vertical line and the ground line fall on the sheet
    // Points whose depth in front of the eye is at or below this are clipped away.
    float nearDepth = 0.01f;
};

Projection makeProjection(const ViewParameters& view, float X0, float Y0);

// Projects a segment into `out` (end points only; the record's other fields stay). The part
// behind the near plane is cut off, so nothing is ever drawn mirrored; false when the whole
// segment lies behind it.
bool projectSegment(const Projection& p, const Line3DRecord& segment, LineRecord& out);

} // namespace kestrel
