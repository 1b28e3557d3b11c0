// The shared drawing kit of the bundled house drawings: a sheet that draws plan, elevation and
// text lines in model terms, the pens and text styles they use, and the sheet's set-up.
#pragma once

#include "drawing/jwc_composer.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace kestrel::house {

// Pens: white walls, light cyan openings, light blue boundary lines, red roof.
inline constexpr std::uint8_t WallPen = 2, OpeningPen = 1, BoundaryPen = 3, RoofPen = 6;
inline constexpr std::uint8_t Solid = 1;
// Text styles: 4 mm for the texts the conversion reads, 5 mm for notes.
inline constexpr std::uint8_t ValueStyle = 4, NoteStyle = 5;

constexpr std::uint8_t code(int group, int layer) {
    return static_cast<std::uint8_t>(group * 16 + layer);
}

// Where the views stand on the sheet, in drawing units (a millimetre of paper).
struct SheetPlaces {
    float rightOriginX; // the corner of the right-side elevations
    float leftOriginX;  // the corner of the left-side elevations
    float groundY;      // the ground line both elevations stand on
    float planX, planY; // the building's corner in the plan
};

// Which layers receive lines and texts; an empty filter keeps every layer. A picture of one
// face pair is the same drawing with only that pair's layers kept. The origin points are
// always placed: every part of the drawing is read from them.
using LayerFilter = std::function<bool(std::uint8_t layer)>;

// Keeps the two layers of face pair `pair` (0 is 2-0/2-8, 9 is 3-1/3-9, up to 47).
LayerFilter onlyPair(int pair);

// Draws in model terms: each view places model coordinates on the sheet the way the
// conversion reads them back.
class HouseSheet {
  public:
    explicit HouseSheet(SheetPlaces places, LayerFilter keep = {});

    JwcComposer jwc;

    // An A3 sheet at 1:100 in every group, with the value and note text styles.
    void setUp(std::string_view freeText);
    // The three origin points: the plan's corner and the elevations' corners on the ground line.
    void placeOrigins();

    void line(float x1, float y1, float x2, float y2, std::uint8_t type, std::uint8_t pen,
              std::uint8_t layer);
    void plan(float x1, float y1, float x2, float y2, std::uint8_t layer,
              std::uint8_t pen = WallPen, std::uint8_t type = Solid);
    // Right-side elevation: model X across, height up, from the right origin.
    void right(float x1, float z1, float x2, float z2, std::uint8_t layer,
               std::uint8_t pen = WallPen);
    // Left-side elevation: model Y runs to the left of the left origin.
    void left(float y1, float z1, float y2, float z2, std::uint8_t layer,
              std::uint8_t pen = WallPen);
    void rightBox(float x1, float z1, float x2, float z2, std::uint8_t layer,
                  std::uint8_t pen = OpeningPen);
    void leftBox(float y1, float z1, float y2, float z2, std::uint8_t layer,
                 std::uint8_t pen = OpeningPen);
    // A text written left to right with its base line starting at (x, y); a Shift-JIS byte
    // is half a character wide.
    void text(float x, float y, std::string_view utf8, std::uint8_t style, std::uint8_t layer);
    // Notes one under the other, 9 mm apart, the first with its base line at (x, y).
    void noteLines(float x, float y, std::span<const std::string_view> lines, std::uint8_t layer);

  private:
    using Elevation = void (HouseSheet::*)(float, float, float, float, std::uint8_t, std::uint8_t);
    void box(Elevation side, float a1, float z1, float a2, float z2, std::uint8_t layer,
             std::uint8_t pen);
    bool kept(std::uint8_t layer) const { return !keep_ || keep_(layer); }

    SheetPlaces at_;
    LayerFilter keep_;
};

} // namespace kestrel::house
