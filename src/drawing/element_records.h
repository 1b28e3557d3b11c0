// The element records of a JWC drawing, field for field as the file lays them out.
#pragma once

#include <array>
#include <cstdint>

namespace kestrel {

// Sizes of the packed records in the file. The in-memory structs are never laid over bytes; the
// runs of fields that lie in them as in the file are moved whole (drawing/field_runs.h).
inline constexpr int LineRecordSize = 22;
inline constexpr int ArcRecordSize = 32;
inline constexpr int TextRecordSize = 24;
inline constexpr int PointRecordSize = 12;

struct LineRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t lineType = 0, pen = 0, layer = 0;
    std::array<std::uint8_t, 3> reserved{};
    bool operator==(const LineRecord&) const = default;
};

struct ArcRecord {
    float cx = 0, cy = 0, radius = 0;
    std::int16_t flatness = 0;
    std::int32_t startAngle = 0, endAngle = 0, tilt = 0; // degrees times 65,536
    std::uint8_t lineType = 0, pen = 0, layer = 0;
    std::array<std::uint8_t, 3> reserved{};
    bool operator==(const ArcRecord&) const = default;
};

struct TextRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t textAddress = 0; // segment in the high half, offset in the low half
    std::uint8_t style = 0, layer = 0, flags = 0, reserved = 0;
    bool operator==(const TextRecord&) const = default;
};

// Layer before pen here, unlike every other element kind.
struct PointRecord {
    float x = 0, y = 0;
    std::uint8_t layer = 0, pen = 0;
    std::array<std::uint8_t, 2> reserved{};
    bool operator==(const PointRecord&) const = default;
};

struct Line3DRecord {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    std::uint8_t lineType = 0, pen = 0, layer = 0;
    bool operator==(const Line3DRecord&) const = default;
};

struct TextStyle {
    std::int16_t attr1 = 0; // pen of the texts of this style
    std::int16_t attr2 = 0;
    std::int16_t attr3 = 0; // character size, tenths of a millimetre
    std::int16_t attr4 = 0;
};

struct SettingsEntry {
    std::uint32_t first = 0, second = 0;
    std::uint8_t third = 0;
};

// Group byte at index 0, layer n at index n + 1.
using LayerPlane = std::array<std::array<std::uint8_t, 17>, 16>;

inline int layerGroup(int code) { return code / 16; }
inline int layerNumber(int code) { return code - 16 * (code / 16); }

} // namespace kestrel
