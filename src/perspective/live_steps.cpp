// Reading and writing the view values the live view steps.
#include "perspective/live_steps.h"

#include "drawing/leading_number.h"
#include "perspective/view_input.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

namespace {

double boxNumber(const Form& form, Control c) {
    return leadingNumber(form.text(c));
}

// Hundredths of a degree are finer than any drag can aim; millimetres likewise.
std::string angleText(double degrees) {
    return formatNumber(static_cast<float>(std::round(degrees * 100) / 100));
}

std::string millimetreText(double mm) {
    return formatNumber(static_cast<float>(std::round(mm)));
}

// A box whose number stays as it was keeps the text the user typed.
void setBox(Form& form, Control c, const std::string& text) {
    if (leadingNumber(text) != leadingNumber(form.text(c))) form.setText(c, text);
}

} // namespace

LiveValues liveValues(const Form& form) {
    return {boxNumber(form, Control::EDIT1), boxNumber(form, Control::EDIT4),
            boxNumber(form, Control::EDIT3)};
}

void setLiveValues(Form& form, const LiveValues& v) {
    setBox(form, Control::EDIT1, angleText(std::clamp(v.angle, 0.0, 90.0)));
    setBox(form, Control::EDIT4, millimetreText(std::max(v.eyeHeight, 0.0)));
    setBox(form, Control::EDIT3, millimetreText(std::max(v.eyeDistance, 1.0)));
}

LiveValues stepped(LiveValues v, double turn, double raise, double distance) {
    v.angle = std::clamp(v.angle + turn, 0.0, 90.0);
    v.eyeHeight = std::max(v.eyeHeight + raise, 0.0);
    v.eyeDistance = std::max(v.eyeDistance * distance, 1.0);
    return v;
}

} // namespace kestrel
