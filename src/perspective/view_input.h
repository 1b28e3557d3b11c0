// The view parameters read from the edit boxes, and the drawing's scale from its header.
#pragma once

#include "drawing/drawing_tables.h"
#include "perspective/projection.h"
#include "platform/form.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

// Real millimetres per drawing unit from the paper code (field 13), the sheet width (field
// 32) and the scale of group 0; nothing when these give no usable scale.
std::optional<float> drawingScale(const DrawingTables& t);

// What the view boxes hold, as typed (UTF-8): EDIT1-EDIT4, the view kind's name (COMBO1) and
// the pitch (EDIT5).
struct ViewBoxTexts {
    std::array<std::string, 4> boxes{"60", "0", "10000", "1600"};
    std::string kind;
    std::string pitch;
};

// What reading the view texts tells the user, in order: a warning, or a box to rewrite with the
// value used.
struct ViewNote {
    Control box = Control::EDIT1;
    std::string text;
    bool rewrite = false; // text is the box's new contents, not a warning

    bool operator==(const ViewNote&) const = default;
};

// The view from its texts alone, without a form; notes, when given, receive what
// readViewParameters would warn and rewrite.
ViewParameters viewParameters(const ViewBoxTexts& texts, float scale,
                              std::vector<ViewNote>* notes = nullptr);

// The texts of the view boxes of a form.
ViewBoxTexts viewTextsOf(const Form& form);

// EDIT1-EDIT4 read in that order, then the view kind and, for the kinds that tilt, the pitch
// in EDIT5; a value out of range is clamped and its box rewritten with the clamped number.
ViewParameters readViewParameters(Form& form, float scale);

// The shortest text that reads back as v: "0", "90", "45.5".
std::string formatNumber(float v);

} // namespace kestrel
