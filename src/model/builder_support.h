// Pieces every model builder shares: bounded table walks, the depth/height text split, segments.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/leading_number.h"
#include "drawing/model_tables.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kestrel::model {

// A counter read from a file may claim more than the table holds; never walk past the last slot.
inline int boundedLast(int last, int capacity) {
    return std::min(last, capacity - 1);
}

inline int lineLast(const DrawingTables& t) {
    return boundedLast(t.LineLast, static_cast<int>(t.LineTable.size()));
}
inline int textLast(const DrawingTables& t) {
    return boundedLast(t.TextLast, static_cast<int>(t.TextTable.size()));
}
inline int pointLast(const DrawingTables& t) {
    return boundedLast(t.PointLast, static_cast<int>(t.PointTable.size()));
}

// A depth or height text "a+b": p is the 1-based byte position of the first ASCII plus
// sign, 0 when there is none. Shift-JIS trail bytes never take the value 0x2B, so a byte
// search cannot land inside a Japanese character.
struct PlusSplit {
    std::size_t p = 0;
    float a = 0; // the number before the plus sign
    float b = 0; // the number after it
};

inline PlusSplit splitAtPlus(std::string_view s) {
    PlusSplit split;
    const std::size_t at = s.find('+');
    if (at == std::string_view::npos) return split;
    split.p = at + 1;
    split.a = leadingNumber(s.substr(0, at));
    split.b = leadingNumber(s.substr(at + 1));
    return split;
}

struct Point3 {
    float x = 0, y = 0, z = 0;
};

// Model segments are solid pen-2 lines on layer 0 whatever their source, keeping its line type.
inline Line3DRecord modelSegment(const Point3& p1, const Point3& p2, std::uint8_t lineType) {
    return Line3DRecord{p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, lineType, 2, 0};
}

} // namespace kestrel::model
