// The bundled sample drawing: a two-storey house with a turned wing, drawn for conversion.
#pragma once

#include "drawing/jwc_composer.h"

namespace kestrel {

// The sample house, composed the same way on every run.
JwcComposer composeSampleHouse();

} // namespace kestrel
