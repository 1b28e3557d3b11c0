// The view parameters read from the edit boxes, and the drawing's scale from its header.
#pragma once

#include "drawing/drawing_tables.h"
#include "perspective/projection.h"
#include "platform/form.h"

#include <optional>
#include <string>

namespace kestrel {

// Real millimetres per drawing unit from the paper code (field 13), the sheet width (field
// 32) and the scale of group 0; nothing when these give no usable scale.
std::optional<float> drawingScale(const DrawingTables& t);

// EDIT1-EDIT4 read in that order, then the view kind and, for the kinds that tilt, the pitch
// in EDIT5; a value out of range is clamped and its box rewritten with the clamped number.
ViewParameters readViewParameters(Form& form, float scale);

// The shortest text that reads back as v: "0", "90", "45.5".
std::string formatNumber(float v);

} // namespace kestrel
