// kestrel-cli render --result --turn FROM:TO:STEP: the perspective at each angle in turn, one
// picture per angle (OUT-000.png, OUT-001.png, ...) or one PDF page per angle.
#pragma once

#include "platform/batch_form.h"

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

// How each frame is framed, as a single render is: --fit and --size.
struct FrameLook {
    bool fit = false;          // each frame framed on its own drawn lines
    int width = 0, height = 0; // PNG pixels; 0 the preview's size
};

// Converts the drawings once and writes a frame per angle, re-projecting the kept model for
// each; the format follows the output's extension (png, svg, pdf). Returns the exit status.
int writeTurnFrames(const BatchOptions& view, const std::string& output,
                    const std::vector<float>& angles, const FrameLook& look);

} // namespace kestrel
