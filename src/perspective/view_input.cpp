// The view parameters read from the edit boxes, and the drawing's scale from its header.
#include "perspective/view_input.h"

#include "drawing/constants.h"
#include "drawing/full_width_numbers.h"
#include "drawing/leading_number.h"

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

// Reads one edit box and, when the value lies outside [low, high], rewrites the box.
float clampedBox(Form& form, Control box, float value, float low, float high) {
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
    else
        return value;
    form.setText(box, formatNumber(value));
    return value;
}

// Japanese input methods often type numbers in full width; they mean the same number.
float boxNumber(const Form& form, Control box) {
    return leadingNumber(halfWidthNumbersUtf8(form.text(box)));
}

} // namespace

std::optional<float> drawingScale(const DrawingTables& t) {
    const auto p = paperIndex(t.HeaderLines[13]);
    const float w = leadingNumber(t.HeaderLines[32]);
    const float groupScale = t.GroupScale[0];
    if (!p || !(w > 0) || !(groupScale > 0) || !std::isfinite(groupScale)) return std::nullopt;
    const float s = PaperSizeTable[*p] / w * groupScale;
    if (!(s > 0) || !std::isfinite(s)) return std::nullopt;
    return s;
}

ViewParameters readViewParameters(Form& form, float scale) {
    constexpr float unbounded = INFINITY;
    ViewParameters v;
    const float degrees = clampedBox(form, Control::EDIT1, boxNumber(form, Control::EDIT1), 0, 90);
    v.theta = degrees * PI / 180;
    // D, d and h are typed in real millimetres and bounded in drawing units.
    v.D = clampedBox(form, Control::EDIT2, boxNumber(form, Control::EDIT2) / scale, 0, unbounded);
    v.d = clampedBox(form, Control::EDIT3, boxNumber(form, Control::EDIT3) / scale, 1, unbounded);
    v.h = clampedBox(form, Control::EDIT4, boxNumber(form, Control::EDIT4) / scale, 0, unbounded);
    // The two-point kind, the default, reads no pitch and so leaves its box alone.
    v.kind = viewKindNamed(form.text(Control::COMBO1)).value_or(ViewKind::TwoPoint);
    if (v.kind == ViewKind::TwoPoint) return v;
    const float pitch = boxNumber(form, Control::EDIT5);
    v.pitch = clampedBox(form, Control::EDIT5, pitch, MinPitch, MaxPitch) * PI / 180;
    return v;
}

std::string formatNumber(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace kestrel
