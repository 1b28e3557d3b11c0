// What the conversion does with the parts of lines that faces nearer the eye cover.
#pragma once

#include <optional>
#include <string_view>

namespace kestrel {

// show: every line whole; remove: only what is seen; dashed: what is seen, and what is covered
// as further lines of line type 2.
enum class HiddenLines { show, remove, dashed };

inline constexpr std::string_view hiddenLinesName(HiddenLines h) {
    switch (h) {
    case HiddenLines::remove:
        return "remove";
    case HiddenLines::dashed:
        return "dashed";
    case HiddenLines::show:
        break;
    }
    return "show";
}

// The mode a name stands for, spelt exactly as hiddenLinesName writes it.
inline std::optional<HiddenLines> hiddenLinesFromName(std::string_view name) {
    for (HiddenLines h : {HiddenLines::show, HiddenLines::remove, HiddenLines::dashed})
        if (name == hiddenLinesName(h)) return h;
    return std::nullopt;
}

} // namespace kestrel
