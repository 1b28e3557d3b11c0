// Cutting a segment to a rectangle; shared by the line renderer and the drawing surfaces.
#pragma once

namespace kestrel {

// Cuts the segment to the rectangle [left, right] x [top, bottom] (top the smaller y), each
// cut measured from the end on its inner side, so that far ends keep the visible part exact.
// Returns false when nothing of it lies inside or a coordinate is not finite.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom);

} // namespace kestrel
