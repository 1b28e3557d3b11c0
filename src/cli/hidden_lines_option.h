// The --hidden-lines option that convert and render share.
#pragma once

#include "platform/hidden_line_mode.h"

#include <string>
#include <string_view>

namespace kestrel {

inline constexpr std::string_view HiddenLinesOption = "--hidden-lines";

// Takes "--hidden-lines=MODE" or "--hidden-lines MODE" at argv[i], moving i past MODE; false
// when argv[i] is another option. A missing or unknown mode leaves `error` one line saying so.
inline bool takeHiddenLines(int argc, char** argv, int& i, HiddenLines& mode, std::string& error) {
    const std::string_view arg = argv[i];
    std::string_view value;
    if (arg == HiddenLinesOption) {
        if (i + 1 >= argc) {
            error = "--hidden-lines needs a value: show, remove or dashed";
            return true;
        }
        value = argv[++i];
    } else if (arg.starts_with(HiddenLinesOption) && arg.size() > HiddenLinesOption.size() &&
               arg[HiddenLinesOption.size()] == '=') {
        value = arg.substr(HiddenLinesOption.size() + 1);
    } else {
        return false;
    }
    if (const auto m = hiddenLinesFromName(value))
        mode = *m;
    else
        error = "--hidden-lines must be show, remove or dashed, not \"" + std::string(value) + "\"";
    return true;
}

} // namespace kestrel
