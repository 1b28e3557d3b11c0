// Names of the view kinds and the check of a typed pitch.
#include "perspective/view_kinds.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace kestrel {

namespace {

// Turns view kinds into names and back by searching one table, and checks a typed pitch. A kind
// without a row here is named "two-point" and cannot be found by name.
constexpr std::array<std::pair<ViewKind, std::string_view>, 3> Names = {{
    {ViewKind::TwoPoint, "two-point"},
    {ViewKind::Bird, "bird"},
    {ViewKind::Parallel, "parallel"},
}};

} // namespace

std::string_view viewKindName(ViewKind kind) {
    for (const auto& [k, name] : Names)
        if (k == kind) return name;
    return Names[0].second;
}

std::optional<ViewKind> viewKindNamed(std::string_view name) {
    for (const auto& [k, n] : Names)
        if (n == name) return k;
    return std::nullopt;
}

std::optional<float> pitchDegrees(const std::string& text) {
    // strtod skips leading blanks itself, and empty text would pass the end check below as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Rejects trailing text such as "30x", and nan, which both range comparisons below would let
    // through.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    if (v < MinPitch || v > MaxPitch) return std::nullopt;
    return static_cast<float>(v);
}

} // namespace kestrel
