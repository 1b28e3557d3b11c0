// The view parameters read from the edit boxes, and the drawing's scale from its header.
#include "perspective/view_input.h"

#include "drawing/constants.h"
#include "drawing/full_width_numbers.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "messages/catalogue.h"

#include <charconv>
#include <cmath>

namespace kestrel {

namespace {

// Paper code 10 is another name for code 5; codes 0-5 index the table, nothing else does.
std::optional<int> paperIndex(const std::string& field) {
    const float code = leadingNumber(field);
    if (code == 10) return 5;
    if (code >= 0 && code <= 5 && code == std::floor(code)) return static_cast<int>(code);
    return std::nullopt;
}

// One edit box: its label for warnings and the range of its value (drawing units for lengths).
struct Box {
    Control control;
    const char* label;
    float low, high;
};

constexpr Box AngleBox{Control::EDIT1, view_text::Angle, 0, 90};
constexpr Box DistanceBox{Control::EDIT2, view_text::Distance, 0, INFINITY};
constexpr Box EyeDistanceBox{Control::EDIT3, view_text::EyeDistance, 1, INFINITY};
constexpr Box EyeHeightBox{Control::EDIT4, view_text::EyeHeight, 0, INFINITY};
constexpr Box PitchBox{Control::EDIT5, view_text::Pitch, MinPitch, MaxPitch};

// Reads one box's text and, when the value lies outside [low, high], says that the box is to be
// rewritten; both a text without a number and a value moved into range are told, with the value
// used. Japanese input methods often type numbers in full width; they mean the same number.
float readBox(const std::string& typed, const Box& box, float divisor,
              std::vector<ViewNote>& notes) {
    float value = 0;
    const bool found = parseLeadingNumber(halfWidthNumbersUtf8(typed), value);
    value /= divisor;
    if (!found) notes.push_back({box.control, view_text::noNumber(box.label, typed)});
    if (value < box.low)
        value = box.low;
    else if (value > box.high)
        value = box.high;
    else
        return value;
    notes.push_back({box.control, formatNumber(value), /*rewrite=*/true});
    notes.push_back({box.control, view_text::outOfRange(box.label, typed, formatNumber(value))});
    return value;
}

} // namespace

std::optional<float> drawingScale(const DrawingTables& t) {
    const auto p = paperIndex(t.HeaderLines[jwc::PaperCodeField]);
    const float w = leadingNumber(t.HeaderLines[jwc::SheetWidthField]);
    const float groupScale = t.GroupScale[0];
    if (!p || !(w > 0) || !(groupScale > 0) || !std::isfinite(groupScale)) return std::nullopt;
    const float s = PaperSizeTable[*p] / w * groupScale;
    if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
    return s;
}

ViewParameters viewParameters(const ViewBoxTexts& texts, float scale,
                              std::vector<ViewNote>* notes) {
    std::vector<ViewNote> kept;
    std::vector<ViewNote>& n = notes ? *notes : kept;
    ViewParameters v;
    v.theta = readBox(texts.boxes[0], AngleBox, 1, n) * PI / 180;
    // D, d and h are typed in real millimetres and bounded in drawing units.
    v.D = readBox(texts.boxes[1], DistanceBox, scale, n);
    v.d = readBox(texts.boxes[2], EyeDistanceBox, scale, n);
    v.h = readBox(texts.boxes[3], EyeHeightBox, scale, n);
    // The two-point kind, the default, reads no pitch and so leaves its box alone.
    v.kind = viewKindNamed(texts.kind).value_or(ViewKind::TwoPoint);
    if (v.kind == ViewKind::TwoPoint) return v;
    v.pitch = readBox(texts.pitch, PitchBox, 1, n) * PI / 180;
    return v;
}

ViewBoxTexts viewTextsOf(const Form& form) {
    ViewBoxTexts texts;
    const Control boxes[] = {Control::EDIT1, Control::EDIT2, Control::EDIT3, Control::EDIT4};
    for (int i = 0; i < 4; ++i) texts.boxes[i] = form.text(boxes[i]);
    texts.kind = form.text(Control::COMBO1);
    texts.pitch = form.text(Control::EDIT5);
    return texts;
}

ViewParameters readViewParameters(Form& form, float scale) {
    std::vector<ViewNote> notes;
    const ViewParameters v = viewParameters(viewTextsOf(form), scale, &notes);
    for (const ViewNote& n : notes) {
        if (n.rewrite)
            form.setText(n.box, n.text);
        else
            form.warning(n.text);
    }
    return v;
}

std::string formatNumber(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace kestrel
