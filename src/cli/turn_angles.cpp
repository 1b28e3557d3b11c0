// The angles of a turn and the names of its frames.
#include "cli/turn_angles.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kestrel {

namespace {

// Takes the text only if strtod uses all of it. strtod skips leading blanks by itself, so these
// are refused first; the end check refuses "30deg", and isfinite refuses "inf", "nan" and numbers
// too large for a double.
std::optional<double> wholeNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> splitColons(const std::string& text) {
    // Starting with one empty part keeps empty fields: "0::5" gives "0", "" and "5", and
    // wholeNumber then refuses the middle one.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

std::optional<std::vector<float>> turnAngles(const std::string& text, std::string& error) {
    const std::vector<std::string> parts = splitColons(text);
    std::optional<double> from, to, step;
    if (parts.size() == 3)
        from = wholeNumber(parts[0]), to = wholeNumber(parts[1]), step = wholeNumber(parts[2]);
    if (!from || !to || !step) {
        error = "--turn takes FROM:TO:STEP, three numbers of degrees, not \"" + text + "\"";
        return std::nullopt;
    }
    if (*from < 0 || *from > 90 || *to < 0 || *to > 90) {
        error = "--turn: the angles must lie from 0 to 90 degrees";
        return std::nullopt;
    }
    // The sign of STEP is dropped, as the direction comes from FROM and TO. The small amount added
    // before floor keeps the last frame when a division falls just short: 0.3 / 0.1 comes out
    // slightly under 3 and still counts as 3 steps.
    const double size = std::fabs(*step);
    // A step of a billionth of the span would pass the frame limit; so does one of 0.
    const double steps = size > 0 ? std::floor(std::fabs(*to - *from) / size + 1e-9) : INFINITY;
    // Both ends count, so frames are steps + 1. This bound must come before the cast to int below,
    // which an infinite count would make undefined.
    if (!(steps + 1 <= MaxTurnFrames)) {
        error = "--turn: the step must not be 0 and give at most 1000 frames";
        return std::nullopt;
    }
    const double direction = *to < *from ? -1 : 1;
    std::vector<float> angles;
    // Each angle is worked out from i, so rounding does not build up over the frames. "90:0:30"
    // gives 90, 60, 30, 0, while "0:90:40" stops at 80.
    for (int i = 0; i <= static_cast<int>(steps); ++i)
        angles.push_back(static_cast<float>(*from + direction * size * i));
    return angles;
}

std::string framePath(const std::string& output, int index) {
    const std::filesystem::path path(output);
    char number[16];
    std::snprintf(number, sizeof number, "-%03d", index);
    // The number goes before the last extension only: "out/a.b.png" with index 7 becomes
    // "out/a.b-007.png".
    const std::string stem = path.stem().string() + number + path.extension().string();
    return (path.parent_path() / stem).string();
}

} // namespace kestrel
