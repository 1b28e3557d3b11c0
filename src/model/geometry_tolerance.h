// The one length below which two places count as the same, for faces and hidden lines.
#pragma once

namespace kestrel::model {

// In drawing units (millimetres on the sheet). Float coordinates of a drawing up to a few
// metres across carry about 1e-4 of rounding, and the projection adds a little more; a
// hundredth of a millimetre is a hundred times that, yet ten times finer than the finest pen
// line a plotter draws. So points closer than this are one point, a line passing closer than
// this touches, a face nearer by less than this is in the same plane, and no piece shorter
// than this is written.
inline constexpr double GeometryTolerance = 0.01;

} // namespace kestrel::model
