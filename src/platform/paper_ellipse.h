// Points and tangents of a page's ellipse by its parameter angle, shared by the page writers.
#pragma once

#include "platform/paper_surface.h"

#include <cmath>

namespace kestrel {

struct PaperEllipse {
    const PaperArc& a;
    double cosT = std::cos(a.tilt), sinT = std::sin(a.tilt);
    void at(double t, double& x, double& y) const {
        const double u = a.rx * std::cos(t), v = a.ry * std::sin(t);
        x = a.cx + u * cosT - v * sinT, y = a.cy + u * sinT + v * cosT;
    }
    // The derivative by t, for the control points of curve pieces.
    void slope(double t, double& x, double& y) const {
        const double u = -a.rx * std::sin(t), v = a.ry * std::cos(t);
        x = u * cosT - v * sinT, y = u * sinT + v * cosT;
    }
};

} // namespace kestrel
