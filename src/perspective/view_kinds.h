// The three kinds of picture: the two-point perspective, the bird's-eye view and parallel views.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

enum class ViewKind { TwoPoint, Bird, Parallel };

// The names used on the command line and in kido.dat: "two-point", "bird", "parallel".
std::string_view viewKindName(ViewKind kind);
std::optional<ViewKind> viewKindNamed(std::string_view name);

// The downward angle of the bird's-eye and parallel views, in degrees: 0 looks level, 90
// straight down.
inline constexpr float MinPitch = 0;
inline constexpr float MaxPitch = 90;
inline constexpr const char* DefaultPitchText = "30";

// A pitch typed on the command line: a whole decimal number within the limits, or nothing.
std::optional<float> pitchDegrees(const std::string& text);

} // namespace kestrel
