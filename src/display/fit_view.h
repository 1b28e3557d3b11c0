// Framing the drawn lines: the view that shows their extent with a margin, whatever the size.
#pragma once

#include "drawing/workspace.h"
#include "platform/surface.h"

#include <optional>

namespace kestrel {

// The share of the framed extent left free on each side.
inline constexpr float FitMargin = 0.05f;

// A box in world coordinates (x, -y of the drawing).
struct WorldBox {
    float x1, y1, x2, y2;
};

// The extent of what the preview shows as lines: the result lines while the result is shown,
// otherwise the straight lines of the layers shown. Nothing when there is no line.
std::optional<WorldBox> drawnLineExtent(const Workspace& ws);

// The preview's height-to-width ratio of the view: the fixed ratio of the 630 x 448 preview,
// scaled by how far another surface's proportions depart from it.
float viewAspect(const ViewState& v);

// FITVIEW, "fit view": zooms the preview to what is drawn.
// Redraws the preview with the drawn lines framed, centred, with FitMargin on each side of
// the tighter direction. Without any line the whole sheet is shown, as the right button does.
void FITVIEW(Workspace& ws, Surface& s);

} // namespace kestrel
