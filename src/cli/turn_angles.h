// The angles of kestrel-cli render --turn FROM:TO:STEP and the names of its frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

// The most frames one call makes: 0 to 90 degrees by a tenth of a degree is 901.
inline constexpr int MaxTurnFrames = 1000;

// The angles of "FROM:TO:STEP", from FROM towards TO by the size of STEP, TO included when a
// whole number of steps reaches it. Nothing, with the reason in `error`, for a text that is
// not three numbers, an angle outside 0-90, a step of 0 or too many frames.
std::optional<std::vector<float>> turnAngles(const std::string& text, std::string& error);

// The name of frame `index` of OUT: "frames.png" gives "frames-000.png".
std::string framePath(const std::string& output, int index);

} // namespace kestrel
