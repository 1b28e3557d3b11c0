// Small composed drawings that several end-to-end tests convert.
#pragma once

#include "drawing/jwc_composer.h"

namespace kestrel::test {

// The smallest drawing that converts: plan walls 0+2500 high on 0-0 (scale 1:100), one
// elevation pair with its origins at y = 50 and upright boundary lines.
JwcComposer smallestHouse();

} // namespace kestrel::test
