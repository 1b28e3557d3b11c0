// Recording every surface call as text, and the exact values of each kind of call.
#include "platform/surface_recording.h"

#include <cstdio>

namespace kestrel {

namespace {
// Each drawing call adds one text line to a shared log, and the shape and text calls also store a
// record of their exact arguments, so a test can compare either the order of calls or the precise
// values. The lines come from one printf-style helper whose 256-byte buffer cuts longer output
// short.
std::string format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
} // namespace

// The font height stays, so text written after a reset still carries the last height set.
void RecordingSurface::resetLog() {
    log_.clear();
    segments_.clear();
    points_.clear();
    dots_.clear();
    xorRects_.clear();
    texts_.clear();
    clears_ = 0;
}

void RecordingSurface::clear() {
    ++clears_;
    log_.push_back(format("clear c%d", background_));
}

void RecordingSurface::line(float x1, float y1, float x2, float y2, int colour) {
    // %g keeps six significant digits: 1234.5678 is logged as 1234.57, while the segment keeps the
    // float itself.
    log_.push_back(format("line %g %g %g %g c%d", x1, y1, x2, y2, colour));
    segments_.push_back({x1, y1, x2, y2, colour});
}

void RecordingSurface::point(float x, float y, int colour) {
    log_.push_back(format("point %g %g c%d", x, y, colour));
    points_.push_back({x, y, 0, colour});
}

void RecordingSurface::dot(float x, float y, float radius, int colour) {
    log_.push_back(format("dot %g %g r%g c%d", x, y, radius, colour));
    dots_.push_back({x, y, radius, colour});
}

void RecordingSurface::xorRect(float x1, float y1, float x2, float y2, int colour) {
    log_.push_back(format("xor %g %g %g %g c%d", x1, y1, x2, y2, colour));
    xorRects_.push_back({x1, y1, x2, y2, colour});
}

void RecordingSurface::setFontHeight(int pixels) {
    fontHeight_ = pixels;
    log_.push_back(format("font %d", pixels));
}

void RecordingSurface::text(std::string_view sjis, float x, float y, int direction, int colour) {
    // Joined on after formatting, so a long string is not cut by the buffer.
    log_.push_back(format("text %g %g d%d c%d ", x, y, direction, colour) + std::string(sjis));
    texts_.push_back({std::string(sjis), x, y, direction, colour, fontHeight_});
}

} // namespace kestrel
