// kestrel-cli render --result --turn FROM:TO:STEP: the perspective at each angle in turn, one
// picture per angle (OUT-000.png, OUT-001.png, ...) or one PDF page per angle.
#pragma once

#include "cli/turn_angles.h"
#include "platform/batch_form.h"

#include <string>
#include <vector>

namespace kestrel {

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
