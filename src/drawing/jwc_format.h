// The fixed facts of the JWC file format that the reader, the writer and the composer share.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrel::jwc {

// Bytes 0-19 of every JWC drawing.
inline constexpr std::string_view IdentificationText = "jw_cad(c)data.......";
// Bytes 20-39 of the short variant (int16 group scales); any other text means the long one.
inline constexpr std::string_view ShortVariantText = "a...m...............";
// What the composer writes for the long variant: plainly not the short mark.
inline constexpr std::string_view LongVariantText = "b...m...............";

// The header is three text blocks of this size from byte 200 (A), 400 (B) and 600 (C).
inline constexpr std::size_t HeaderBlockSize = 200;
// The layer and group names at the very end of the file.
inline constexpr std::size_t NamesBlockSize = 2304;

// Start of the layer states (S) and of the element records (D), by variant.
inline constexpr int layerStatesStart(int variant) {
    return variant == 0 ? 1829 : 1861;
}
inline constexpr int elementStart(int variant) {
    return variant == 0 ? 2389 : 2421;
}
// From S to D: both layer-state planes (16 groups of 17 bytes each) and the 16-byte group
// trailer; the element records start right after them.
inline constexpr std::size_t LayerStateBytes = 560;
static_assert(elementStart(0) - layerStatesStart(0) == static_cast<int>(LayerStateBytes));
static_assert(elementStart(1) - layerStatesStart(1) == static_cast<int>(LayerStateBytes));

// Field 63 at the start of block C, as the writer leaves it: no text area.
inline constexpr std::string_view EmptyTextArea = "4000:0000,4000:0000";

// The first header field of each block, and the last field of the three.
inline constexpr std::array<int, 3> FirstFieldOfBlock = {2, 34, 62};
inline constexpr int LastField = 85;

// Header fields by number (HeaderLines[n]).
inline constexpr int FreeTextField = 1;
inline constexpr int LineCountField = 2;
inline constexpr int ArcCountField = 3;
inline constexpr int TextCountField = 4;
inline constexpr int PointCountField = 5;
inline constexpr int PaperCodeField = 13;
inline constexpr int SheetWidthField = 32;
inline constexpr int TextAreaField = 63;

} // namespace kestrel::jwc
