// The shared house sheet: model coordinates placed on the sheet, filtered by layer.
#include "house_sheet.h"

#include "platform/text_encoding.h"

#include <iterator>
#include <string>
#include <utility>

namespace kestrel::house {

namespace {

// The height of a text style in tenths of a millimetre, styles 0 to 10.
int sizeOf(std::uint8_t style) {
    constexpr int sizes[] = {20, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
    // A style past the end of the table takes entry 0, so style 11 counts as 20, or 2 mm, instead
    // of reading outside the array.
    return sizes[style < std::size(sizes) ? style : 0];
}

} // namespace

// Pairs run eight to a group from group 2 on, and the right layer lies 8 above the left. Pair 9
// gives group 2 + 1 and layer 1, so code 49 (3-1) with 57 (3-9). The number is not checked here,
// so callers keep it within 0 to 47.
LayerFilter onlyPair(int pair) {
    const std::uint8_t left = code(2 + pair / 8, pair % 8);
    const auto right = static_cast<std::uint8_t>(left + 8);
    return [left, right](std::uint8_t layer) { return layer == left || layer == right; };
}

HouseSheet::HouseSheet(SheetPlaces places, LayerFilter keep)
    : at_(places), keep_(std::move(keep)) {}

void HouseSheet::setUp(std::string_view freeText) {
    jwc.variant(0).paperCode(3).sheetWidth(420).freeText(freeText);
    for (int g = 0; g < 16; ++g) jwc.groupScale(g, 100);
    // The 40 here and the 50 below match the entries of sizeOf for these styles, which text()
    // measures with; change them together.
    jwc.textStyle(ValueStyle, 4, 40, 40, 0);
    jwc.textStyle(NoteStyle, 1, 50, 50, 0);
}

void HouseSheet::placeOrigins() {
    jwc.point(at_.planX, at_.planY, code(0, 0), BoundaryPen);
    jwc.point(at_.leftOriginX, at_.groundY, code(2, 0), BoundaryPen);
    jwc.point(at_.rightOriginX, at_.groundY, code(2, 8), BoundaryPen);
}

// Plan, elevation and box lines all end here, so this one test applies the layer filter to them.
void HouseSheet::line(float x1, float y1, float x2, float y2, std::uint8_t type, std::uint8_t pen,
                      std::uint8_t layer) {
    if (kept(layer)) jwc.line(x1, y1, x2, y2, type, pen, layer);
}

void HouseSheet::plan(float x1, float y1, float x2, float y2, std::uint8_t layer, std::uint8_t pen,
                      std::uint8_t type) {
    line(at_.planX + x1, at_.planY + y1, at_.planX + x2, at_.planY + y2, type, pen, layer);
}

void HouseSheet::right(float x1, float z1, float x2, float z2, std::uint8_t layer,
                       std::uint8_t pen) {
    line(at_.rightOriginX + x1, at_.groundY + z1, at_.rightOriginX + x2, at_.groundY + z2, Solid,
         pen, layer);
}

// Y is subtracted because this view runs leftwards: with the origin at 185, a wall end at y 110
// lands at 75 on the sheet. Heights are still added to the ground line.
void HouseSheet::left(float y1, float z1, float y2, float z2, std::uint8_t layer,
                      std::uint8_t pen) {
    line(at_.leftOriginX - y1, at_.groundY + z1, at_.leftOriginX - y2, at_.groundY + z2, Solid, pen,
         layer);
}

// A box drawn as four lines in one elevation, round from its first corner, as a draughtsman
// draws an opening.
void HouseSheet::box(Elevation side, float a1, float z1, float a2, float z2, std::uint8_t layer,
                     std::uint8_t pen) {
    (this->*side)(a1, z1, a2, z1, layer, pen);
    (this->*side)(a2, z1, a2, z2, layer, pen);
    (this->*side)(a2, z2, a1, z2, layer, pen);
    (this->*side)(a1, z2, a1, z1, layer, pen);
}

void HouseSheet::rightBox(float x1, float z1, float x2, float z2, std::uint8_t layer,
                          std::uint8_t pen) {
    box(&HouseSheet::right, x1, z1, x2, z2, layer, pen);
}

void HouseSheet::leftBox(float y1, float z1, float y2, float z2, std::uint8_t layer,
                         std::uint8_t pen) {
    box(&HouseSheet::left, y1, z1, y2, z2, layer, pen);
}

void HouseSheet::text(float x, float y, std::string_view utf8, std::uint8_t style,
                      std::uint8_t layer) {
    if (!kept(layer)) return;
    const std::string sjis = utf8ToSjis(utf8);
    const float height = static_cast<float>(sizeOf(style)) / 10;
    // Counted in Shift-JIS bytes, not UTF-8 ones: two kanji are 4 bytes, so at 5 mm high they take
    // 4 * 5 / 2 = 10 mm.
    const float width = static_cast<float>(sjis.size()) * height / 2;
    jwc.text(x, y, x + width, y, sjis, style, layer);
}

void HouseSheet::noteLines(float x, float y, std::span<const std::string_view> lines,
                           std::uint8_t layer) {
    for (std::string_view line : lines) {
        text(x, y, line, NoteStyle, layer);
        // Sheet y grows upwards, so the next note goes down by subtracting; seven notes from 125
        // end at 71.
        y -= 9;
    }
}

} // namespace kestrel::house
