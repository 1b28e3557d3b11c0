// The preview's 16 palette colours, shared by every drawing back-end.
#pragma once

#include <array>
#include <cstdint>

namespace kestrel {

struct Rgb {
    std::uint8_t r, g, b;
    constexpr bool operator==(const Rgb&) const = default;
};

// The classic 16-colour set, indexed by the palette numbers the renderers send.
inline constexpr std::array<Rgb, 16> Palette = {{
    {0, 0, 0},       // 0 black
    {128, 128, 128}, // 1 grey
    {0, 0, 128},     // 2 dark blue
    {0, 0, 255},     // 3 blue
    {128, 0, 0},     // 4 dark red
    {255, 0, 0},     // 5 red
    {128, 0, 128},   // 6 dark magenta
    {255, 0, 255},   // 7 magenta
    {0, 128, 0},     // 8 dark green
    {0, 255, 0},     // 9 green
    {0, 128, 128},   // 10 dark cyan
    {0, 255, 255},   // 11 cyan
    {128, 128, 0},   // 12 olive
    {255, 255, 0},   // 13 yellow
    {192, 192, 192}, // 14 silver
    {255, 255, 255}, // 15 white
}};

// A number outside 0-15 wraps rather than indexing past the table, so a stray value still
// draws in some palette colour.
constexpr Rgb paletteRgb(int n) {
    return Palette[static_cast<unsigned>(n) & 15u];
}

// 0xFFRRGGBB, the pixel value of a colour in a 32-bit RGB image.
constexpr std::uint32_t paletteArgb(int n) {
    const Rgb c = paletteRgb(n);
    return 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

} // namespace kestrel
