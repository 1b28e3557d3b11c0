// The printed page of a drawing: paper size, true scale, pen widths and dash patterns on paper.
#pragma once

#include "drawing/drawing_tables.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrel {

// Widths in millimetres for pens 0-16, the index being the pen number.
using PenWidths = std::array<double, 17>;

// What the page had to give up to be printed at all.
enum class PaperNote {
    none,
    fittedToA0, // the 10 m sheet of paper code 5 shrunk onto A0
    noPaper,    // no usable paper code or sheet width: drawn on A3, not to scale
};

// A landscape sheet of A0-A4: the drawing's sheet width lies along the paper's long side, and
// its bottom-left corner (drawing coordinates 0, 0) is the page's bottom-left corner.
struct PaperPage {
    double width = 420, height = 297; // millimetres
    double scale = 1;                 // millimetres on paper per drawing unit
    PaperNote note = PaperNote::none;

    double x(double drawingX) const { return drawingX * scale; }
    double y(double drawingY) const { return height - drawingY * scale; }
};

PaperPage paperPageOf(const DrawingTables& t);
// The warning that goes with a page's note, empty for none.
std::string_view paperNoteText(PaperNote note);

// Pen widths as Jw_cad users commonly set them for printing: thin pens 1-3 for detail and
// hatching, 4-6 for outlines, 7-9 again thin; every other pen 0.25 mm.
PenWidths defaultPenWidths();
// "0.13,0.18,0.25": widths for pens 1, 2, 3 ... in millimetres; pens not named keep their
// default. Nothing when an entry is no number, not above 0, above 10 mm, or more than 16.
std::optional<PenWidths> parsePenWidths(std::string_view list);

struct PaperStyle {
    bool monochrome = false;
    PenWidths penWidths = defaultPenWidths();
};

// A line type's pattern on paper: on and off lengths in millimetres from where a dash starts,
// and how far into the pattern a line starts, so that lines begin where the preview's do.
struct DashPattern {
    std::vector<double> dashes; // empty: solid
    double offset = 0;
};

// Line types 1-9; nothing for 0 and any other value, which draw nothing.
std::optional<DashPattern> dashPatternOf(int lineType);

// One pixel of the preview's patterns on paper: a dashed line of type 2 repeats every 3 mm.
inline constexpr double PatternMmPerPixel = 0.5;

} // namespace kestrel
