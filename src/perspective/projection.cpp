// The projection of one model segment for each view kind, clipped at a near plane in front of
// the eye where the kind has an eye.
#include "perspective/projection.h"

#include "perspective/segment_projection.h"

#include <cmath>

namespace kestrel {

namespace {

using namespace segment_projection;

// Without it a raised eye would carry the picture off the sheet: the picture's centre lies
// at the eye's height. A corner behind the eye (looking straight down from the ground) keeps
// the centre where it is.
float birdShift(const Projection& p) {
    const Seen corner = seenFromAbove(p, {0, 0, 0});
    if (!(corner.depth > p.nearDepth)) return 0;
    const float twoPointY = -p.h * (p.d / (p.d + p.D));
    return twoPointY - corner.up * (p.d / corner.depth);
}

} // namespace

Projection makeProjection(const ViewParameters& view, float X0, float Y0) {
    Projection p;
    p.c = std::cos(view.theta);
    p.sn = std::sin(view.theta);
    p.D = view.D;
    p.d = view.d;
    p.h = view.h;
    p.X0 = X0;
    p.Y0 = Y0;
    // A hundredth of the viewing distance: close enough to keep every visible part, far
    // enough that the scale factor stays at most 100.
    p.nearDepth = view.d / 100;
    p.kind = view.kind;
    if (view.kind != ViewKind::TwoPoint) {
        p.cp = std::cos(view.pitch);
        p.sp = std::sin(view.pitch);
    }
    if (view.kind == ViewKind::Bird) p.birdShift = birdShift(p);
    return p;
}

std::optional<float> horizonY(const Projection& p) {
    switch (p.kind) {
    case ViewKind::TwoPoint:
        return p.Y0 + p.h;
    case ViewKind::Bird:
        // Level lines vanish d tan(pitch) above the picture's centre; looking straight down
        // that is at infinity.
        if (!(p.cp > 1e-6f)) return std::nullopt;
        return p.d * p.sp / p.cp + p.h + p.Y0 + p.birdShift;
    case ViewKind::Parallel:
        break;
    }
    return std::nullopt;
}

bool projectSegment(const Projection& p, const Line3DRecord& s, LineRecord& out) {
    switch (p.kind) {
    case ViewKind::Bird:
        return birdSegment(p, s, out);
    case ViewKind::Parallel:
        return parallelSegment(p, s, out);
    case ViewKind::TwoPoint:
        break;
    }
    return twoPointSegment(p, s, out);
}

} // namespace kestrel
