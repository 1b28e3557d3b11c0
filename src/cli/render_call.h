// A kestrel-cli render call as its options gave it.
#pragma once

#include "platform/batch_form.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

struct RenderCall {
    BatchOptions view;
    bool result = false;
    std::string output;   // empty: PNG to standard output
    std::string lastRead; // the drawing the window would show: the last one named
    std::string turn;     // --turn FROM:TO:STEP
    bool turnGiven = false;
    std::vector<float> turnAngles;
    // The printing options as typed, nothing when not named.
    std::optional<std::string> dpi, penWidths, format;
    bool screen = false, monochrome = false;
    bool fit = false;
    int width = 0, height = 0; // 0: the preview's size
};

// Standard output takes the picture when no file is named, or "-".
inline bool toStandardOutput(const RenderCall& call) {
    return call.output.empty() || call.output == "-";
}

} // namespace kestrel
