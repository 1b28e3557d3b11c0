// The larger example drawing: an L-shaped house with a gable body and a flat-roofed wing.
#pragma once

#include "drawing/jwc_composer.h"

namespace kestrel {

// The example, composed the same way on every run.
JwcComposer composeExampleHouse();

} // namespace kestrel
