// The header of a JWW drawing: what KESTREL keeps of it, read field by field in file order.
#pragma once

#include "drawing/jww_archive.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

inline constexpr std::string_view JwwSignature = "JwwData.";
inline constexpr std::uint32_t JwwOldestVersion = 230;
inline constexpr std::uint32_t JwwNewestVersion = 700;

struct JwwGroup {
    std::uint32_t state = 0; // 0 hidden, 1 display only, 2 editable, 3 written to
    double scale = 1;        // scale denominator: 100 is 1:100
    std::array<std::uint32_t, 16> layerStates{};
};

struct JwwTextStyle {
    double width = 0, height = 0, spacing = 0; // paper millimetres
    std::uint32_t colour = 0;
};

struct JwwHeader {
    std::uint32_t version = 0;
    std::uint32_t paper = 0; // 0-4 A0-A4, 8-11 2A-5A, 12-14 10 m, 50 m, 100 m
    std::array<JwwGroup, 16> groups{};
    std::array<std::string, 256> layerNames{}; // group-major, Shift-JIS
    std::array<std::string, 16> groupNames{};
    std::array<std::uint32_t, 10> penColours{};  // screen colours 0x00BBGGRR of pens 0-9
    std::array<std::uint32_t, 257> sxfColours{}; // colours 100-356, the same form
    bool hasSxfColours = false;
    std::array<JwwTextStyle, 10> textStyles{}; // styles 1-10
};

enum class JwwHeaderStatus { Ok, NotJww, UnknownVersion, Truncated };

// Reads from the signature to the last header field; the archive then stands at the entity list.
JwwHeaderStatus readJwwHeader(JwwArchive& in, JwwHeader& h);

// Does the file begin with the JWW signature?
bool startsWithJwwSignature(std::span<const std::uint8_t> bytes);

} // namespace kestrel
