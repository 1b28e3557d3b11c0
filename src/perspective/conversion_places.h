// Where a conversion message's cause lies: the layer, the pair, the line or point, in words.
#pragma once

#include "drawing/drawing_tables.h"

#include <string>

namespace kestrel {

// Layer code as the user reads it in Jw_cad: group and layer in hexadecimal, "2-8".
std::string layerName(int code);
// A drawing coordinate with at most three decimals: "50.05".
std::string shortNumber(float v);
std::string pointText(float x, float y);
std::string lineText(const LineRecord& r);
// "組 2-0/2-8": the pair by its two layers.
std::string pairName(int pair);

// Why the two elevation origins are wrong: a second point, a missing one, or two heights and
// how far apart they are.
std::string originPointsPlace(const DrawingTables& t);
// Which origin point is missing.
std::string originMissingPlace(const DrawingTables& t);
// The pen-3 line that failed a pair's side: a second one on the layer, or a horizontal one.
std::string boundaryPlace(const DrawingTables& t, int pair, bool rightSide);
// The header values the scale is made of.
std::string paperPlace(const DrawingTables& t);

} // namespace kestrel
