// Mistakes in a drawing that do not stop its conversion but leave some of it out.
#pragma once

#include "drawing/drawing_tables.h"

#include <string>
#include <vector>

namespace kestrel {

// One text per mistake, naming the layer or pair: plan lines without an origin point or a
// height, a pair with lines but not both boundary lines, extrusion lines without a depth, and
// height or depth texts without a number. Empty for a drawing that converts whole.
std::vector<std::string> drawingWarnings(const DrawingTables& t);

} // namespace kestrel
