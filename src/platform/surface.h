// The preview's drawing surface: world window over device pixels, 16 colours, lines and text.
#pragma once

#include <string_view>

namespace kestrel {

// Shared world-to-device mapping; every back-end uses the same arithmetic.
class Surface {
  public:
    virtual ~Surface() = default;

    // Size in device pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // (x1, y1) maps to the viewport's left/top edge, (x2, y2) to its right/bottom; no flip.
    void setWindow(float x1, float y1, float x2, float y2);
    void setViewport(int left, int top, int right, int bottom);
    // Inline: the renderers map four coordinates for every piece they draw.
    float worldToDeviceX(float x) const {
        return vx1_ + (x - wx1_) * float(vx2_ - vx1_) / (wx2_ - wx1_);
    }
    float worldToDeviceY(float y) const {
        return vy1_ + (y - wy1_) * float(vy2_ - vy1_) / (wy2_ - wy1_);
    }
    float deviceToWorldX(float x) const {
        return wx1_ + (x - vx1_) * (wx2_ - wx1_) / float(vx2_ - vx1_);
    }
    float deviceToWorldY(float y) const {
        return wy1_ + (y - vy1_) * (wy2_ - wy1_) / float(vy2_ - vy1_);
    }

    virtual void setBackground(int colour) { background_ = colour; }
    int background() const { return background_; }
    // Fills the whole surface with the background colour.
    virtual void clear() = 0;

    // Solid one-pixel segment in copy mode, both end pixels set, world coordinates.
    virtual void line(float x1, float y1, float x2, float y2, int colour) = 0;
    virtual void point(float x, float y, int colour) = 0;
    // Filled circle, radius in world units.
    virtual void dot(float x, float y, float radius, int colour) = 0;
    // Hollow outline combined by exclusive or: drawing it twice restores the surface.
    virtual void xorRect(float x1, float y1, float x2, float y2, int colour) = 0;
    // The font height in pixels stays in force for later text output.
    virtual void setFontHeight(int pixels) = 0;
    virtual int fontHeight() const = 0;
    // Top-left of the first character cell at (x, y), turned by direction x 90 degrees
    // counter-clockwise, transparent background; sjis is the drawing's raw bytes.
    virtual void text(std::string_view sjis, float x, float y, int direction, int colour) = 0;
    // False for a surface that keeps nothing drawn on it: a drawing's elements need not be
    // walked for it.
    virtual bool keepsDrawing() const { return true; }

  protected:
    // Called before the window or viewport changes, for a back-end that holds calls made under
    // the mapping in force.
    virtual void mappingChanging() {}

    float wx1_ = 0, wy1_ = 0, wx2_ = 1, wy2_ = 1;
    int vx1_ = 0, vy1_ = 0, vx2_ = 1, vy2_ = 1;
    int background_ = 0;
};

} // namespace kestrel
