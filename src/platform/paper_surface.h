// A printed page in millimetres: stroked lines and curves with the format's own dashes, dots,
// texts.
#pragma once

#include "platform/palette.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// How the strokes that follow are drawn: colour, width and dash lengths, all on paper.
struct PaperPen {
    Rgb colour{0, 0, 0};
    double width = 0.25; // millimetres
    // Alternating on and off lengths in millimetres, empty for a solid line; every line and
    // curve starts the pattern afresh, shifted by dashOffset.
    std::vector<double> dashes;
    double dashOffset = 0;
    bool operator==(const PaperPen&) const = default;
};

// An ellipse centred at (cx, cy), its first axis of half-length rx turned by tilt from the
// page's x axis towards its y axis, its second of half-length ry; swept from start to end,
// parameter angles in radians, increasing; a full turn is a closed curve.
struct PaperArc {
    double cx, cy, rx, ry, tilt, start, end;
};

// Page coordinates are millimetres from the top-left corner, y growing downwards.
class PaperSurface {
  public:
    virtual ~PaperSurface() = default;

    // Starts a white page of this size; every page may have its own.
    virtual void beginPage(double widthMm, double heightMm) = 0;
    virtual void endPage() = 0;

    virtual void setPen(const PaperPen& pen) = 0;
    // Each line and arc is one path, so its dash pattern runs along it unbroken.
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void arc(const PaperArc& a) = 0;
    // A filled disc.
    virtual void dot(double x, double y, double radius, Rgb colour) = 0;
    // Text whose base line starts at (x, y) and runs at angle radians clockwise from the x
    // axis (page y grows downwards); height is the font's size in millimetres and the text is
    // stretched along its base line to width when width > 0.
    virtual void text(std::string_view utf8, double x, double y, double angle, double height,
                      double width, Rgb colour) = 0;
    // Texts are to come: a surface may find its font meanwhile.
    virtual void textsFollow() {}
};

// Pages that make a whole document, ended by finish.
class PaperDocument : public PaperSurface {
  public:
    // Ends the document; its bytes, or false when it could not be made.
    virtual bool finish(std::string& bytes) = 0;
};

} // namespace kestrel
