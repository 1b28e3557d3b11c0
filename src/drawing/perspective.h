// The result lines of a projection, as a value of their own: what the save command writes and
// a live view draws.
#pragma once

#include "drawing/element_records.h"

#include <vector>

namespace kestrel {

// The result lines of one drawing, in model order, the clipped-away segments left out.
struct Perspective {
    std::vector<LineRecord> lines;
};

} // namespace kestrel
