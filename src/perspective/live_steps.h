// The view values the live view changes, read from and written back to their boxes: what a
// drag, the wheel or a key does to "角度", "視点の高さ" and "画面-視点の距離".
#pragma once

#include "platform/form.h"

namespace kestrel {

// Angle in degrees, eye height and eye distance in real millimetres.
struct LiveValues {
    double angle = 0, eyeHeight = 0, eyeDistance = 0;
};

// How far one key press or wheel notch goes, and what a dragged pixel is worth.
inline constexpr double AngleStep = 5;        // degrees, the left and right arrows
inline constexpr double EyeHeightStep = 100;  // real millimetres, the up and down arrows
inline constexpr double DistanceFactor = 1.1; // Page Up / Page Down and the wheel
inline constexpr double DragDegreesPerPixel = 0.25;

LiveValues liveValues(const Form& form);

// Writes the values into EDIT1, EDIT4 and EDIT3 as a user would type them, kept within the
// limits the projection holds to (angle 0 to 90, eye height at least 0, distance at least 1).
void setLiveValues(Form& form, const LiveValues& v);

// The values after one step: turned by `turn` degrees, raised by `raise` millimetres, the eye
// distance multiplied by `distance`.
LiveValues stepped(LiveValues v, double turn, double raise, double distance);

} // namespace kestrel
