// The view parameters read from the edit boxes, and the drawing's scale from its header.
#include "perspective/view_input.h"

#include "drawing/constants.h"
#include "drawing/full_width_numbers.h"
#include "drawing/jwc_format.h"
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

// One edit box: its label for warnings and the range of its value (drawing units for lengths).
struct Box {
    Control control;
    const char* label;
    float low, high;
};

constexpr Box AngleBox{Control::EDIT1, "角度", 0, 90};
constexpr Box DistanceBox{Control::EDIT2, "建物-画面の距離", 0, INFINITY};
constexpr Box EyeDistanceBox{Control::EDIT3, "画面-視点の距離", 1, INFINITY};
constexpr Box EyeHeightBox{Control::EDIT4, "視点の高さ", 0, INFINITY};
constexpr Box PitchBox{Control::EDIT5, "俯角", MinPitch, MaxPitch};

// Reads one edit box and, when the value lies outside [low, high], rewrites the box; both a
// text without a number and a value moved into range are told, with the value used.
// Japanese input methods often type numbers in full width; they mean the same number.
float readBox(Form& form, const Box& box, float divisor) {
    const std::string typed = form.text(box.control);
    float value = 0;
    const bool found = parseLeadingNumber(halfWidthNumbersUtf8(typed), value);
    value /= divisor;
    const std::string quoted = "「" + typed + "」";
    if (!found) form.warning(std::string(box.label) + quoted + "に数字がないため 0 を使いました");
    if (value < box.low)
        value = box.low;
    else if (value > box.high)
        value = box.high;
    else
        return value;
    form.setText(box.control, formatNumber(value));
    form.warning(std::string(box.label) + quoted + "は範囲の外なので " + formatNumber(value) +
                 " を使いました");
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

ViewParameters readViewParameters(Form& form, float scale) {
    ViewParameters v;
    v.theta = readBox(form, AngleBox, 1) * PI / 180;
    // D, d and h are typed in real millimetres and bounded in drawing units.
    v.D = readBox(form, DistanceBox, scale);
    v.d = readBox(form, EyeDistanceBox, scale);
    v.h = readBox(form, EyeHeightBox, scale);
    // The two-point kind, the default, reads no pitch and so leaves its box alone.
    v.kind = viewKindNamed(form.text(Control::COMBO1)).value_or(ViewKind::TwoPoint);
    if (v.kind == ViewKind::TwoPoint) return v;
    v.pitch = readBox(form, PitchBox, 1) * PI / 180;
    return v;
}

std::string formatNumber(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace kestrel
