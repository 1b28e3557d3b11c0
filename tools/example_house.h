// The larger example drawing: an L-shaped house with a gable body and a flat-roofed wing.
#pragma once

#include "drawing/jwc_composer.h"
#include "house_sheet.h"

namespace kestrel {

// The example, composed the same way on every run; with a filter, only the elements of the
// layers it keeps (a face pair on its own, for the guide's pictures).
JwcComposer composeExampleHouse(const house::LayerFilter& keep = {});

} // namespace kestrel
