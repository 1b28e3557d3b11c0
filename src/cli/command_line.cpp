// The option table of kestrel-cli and the one loop that reads arguments with it.
#include "cli/command_line.h"

#include "platform/file_names.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace kestrel::cli {

namespace {

// One table row per option drives the parsing for all the subcommands. parseCommandLine walks the
// arguments, hands plain ones to the caller's function and options to takeOption, which finds the
// row and runs its apply function on the CommandLine being filled. Errors travel back as text, an
// empty string meaning success, and the first one stops the walk. A refused value is flagged apart
// from other errors, so that the caller can choose between badValue and badCall.
constexpr unsigned Viewing = Convert | Render;

// A view text is taken exactly as typed, whatever it says, as the window's box would be.
template <std::string BatchOptions::*Field>
std::string setText(CommandLine& line, std::string_view value) {
    // A repeated option overwrites the earlier text: after "--angle 30 --angle 45" the field holds
    // "45".
    line.batch.*Field = std::string(value);
    return {};
}

// One side of a picture: digits only, within what a picture of ours can reasonably need.
std::optional<int> pictureSide(std::string_view digits) {
    // Five digits at most keep n below 100000, so the sum cannot overflow before the range check.
    // Leading zeros count towards the five: "00640" gives 640, "000640" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < MinPictureSide || n > MaxPictureSide) return std::nullopt;
    return n;
}

// "--size WxH", as 1920x1080.
std::string setPictureSize(CommandLine& line, std::string_view value) {
    // The split is at the first x of either case. "1920x1080" splits at index 4 into 1920 and
    // 1080; in "10x20x30" the height part is "20x30", which fails the digit test.
    const std::size_t x = value.find_first_of("xX");
    const auto w = x == std::string_view::npos ? std::nullopt : pictureSide(value.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : pictureSide(value.substr(x + 1));
    if (!w || !h)
        return "--size takes WIDTHxHEIGHT in pixels, each " + std::to_string(MinPictureSide) +
               " to " + std::to_string(MaxPictureSide) + ", not \"" + std::string(value) + "\"";
    // Both sides are stored together, after both have passed, so a bad value leaves width and
    // height as they were.
    line.width = *w, line.height = *h;
    return {};
}

// A printing option's value as typed; render checks it against what it prints.
template <std::optional<std::string> CommandLine::*Field>
std::string setPrinting(CommandLine& line, std::string_view value) {
    // The optional becomes set even by "--dpi=", so an empty value stays distinct from an option
    // that was not named.
    line.*Field = std::string(value);
    return {};
}

template <bool CommandLine::*Field> std::string setFlag(CommandLine& line, std::string_view) {
    line.*Field = true;
    return {};
}

// Add an option with one row; the value's check, if any, lives in its apply function.
constexpr OptionRow Rows[] = {
    {"--angle", "", true, Viewing, setText<&BatchOptions::angle>},
    {"--distance", "", true, Viewing, setText<&BatchOptions::distance>},
    {"--eye-distance", "", true, Viewing, setText<&BatchOptions::eyeDistance>},
    {"--eye-height", "", true, Viewing, setText<&BatchOptions::eyeHeight>},
    {"--view", "", true, Viewing, setText<&BatchOptions::view>},
    {"--pitch", "", true, Viewing, setText<&BatchOptions::pitch>},
    {"--hidden-lines", "", true, Viewing,
     [](CommandLine& line, std::string_view value) {
         const std::optional<HiddenLines> mode = hiddenLinesFromName(value);
         if (!mode)
             return "--hidden-lines must be show, remove or dashed, not \"" + std::string(value) +
                    "\"";
         line.batch.hiddenLines = *mode;
         return std::string();
     }},
    {"--output", "-o", true, Viewing, setText<&BatchOptions::output>},
    {"--horizon", "", false, Viewing,
     [](CommandLine& line, std::string_view) {
         line.batch.horizon = true;
         return std::string();
     }},
    {"--turn", "", true, Render,
     [](CommandLine& line, std::string_view value) {
         line.turn = std::string(value);
         // An empty `turn` alone could not tell "--turn=" from no --turn at all.
         line.turnGiven = true;
         return std::string();
     }},
    {"--fit", "", false, Render,
     [](CommandLine& line, std::string_view) {
         line.fit = true;
         return std::string();
     }},
    {"--size", "", true, Render, setPictureSize},
    {"--result", "", false, Render,
     [](CommandLine& line, std::string_view) {
         line.result = true;
         return std::string();
     }},
    {"--json", "", false, Info,
     [](CommandLine& line, std::string_view) {
         line.json = true;
         return std::string();
     }},
    {"--dpi", "", true, Render, setPrinting<&CommandLine::dpi>},
    {"--pen-widths", "", true, Render, setPrinting<&CommandLine::penWidths>},
    {"--format", "", true, Render, setPrinting<&CommandLine::format>},
    {"--monochrome", "", false, Render, setFlag<&CommandLine::monochrome>},
    {"--screen", "", false, Render, setFlag<&CommandLine::screen>},
};

// The row that `arg` names for `command`, and the value given after "=" when there is one.
struct Match {
    const OptionRow* row = nullptr;
    // Nothing here means the value is still to come from the next argument; an empty view means it
    // was given as empty, as in "--output=".
    std::optional<std::string_view> inlineValue;
};

Match findRow(Command command, std::string_view arg) {
    for (const OptionRow& row : Rows) {
        // A row of another subcommand is passed over, so "--json" given to render ends as an
        // unknown option.
        if (!(row.commands & command)) continue;
        for (std::string_view name : {row.name, row.alias}) {
            if (name.empty()) continue;
            if (arg == name) return {&row, std::nullopt};
            // The "=" must follow the name directly: "--size=800x600" has it at index 6 and yields
            // "800x600". A flag never matches this way, so "--fit=1" is unknown, and so is
            // "-oFILE", which has no "=".
            if (row.takesValue && arg.size() > name.size() && arg.starts_with(name) &&
                arg[name.size()] == '=')
                return {&row, arg.substr(name.size() + 1)};
        }
    }
    return {};
}

// Takes the option at argv[i], moving i past a separate value; an error text or empty.
// `badValue` is set when the option's row refused the value given.
std::string takeOption(Command command, int argc, char** argv, int& i, CommandLine& line,
                       bool& badValue) {
    const std::string_view arg = argv[i];
    const Match match = findRow(command, arg);
    if (!match.row) return "unknown option " + std::string(arg);
    if (!match.row->takesValue) return match.row->apply(line, {});
    // This returns with `badValue` untouched: a missing value is a wrong call, to be answered with
    // the usage.
    if (!match.inlineValue && i + 1 >= argc) return std::string(arg) + " needs a value";
    // The next argument is taken whatever it looks like, so "-o -" and "--angle -30" work. Since
    // `i` is the parsing loop's own counter, the increment keeps the value from being read again
    // as an argument.
    const std::string_view value = match.inlineValue ? *match.inlineValue : argv[++i];
    std::string error = match.row->apply(line, value);
    badValue = !error.empty();
    return error;
}

} // namespace

std::string addInput(CommandLine& line, std::string_view arg) {
    const std::string path = fullPathOf(arg);
    if (path.empty()) return "an empty file name names no drawing";
    std::vector<std::string>& inputs = line.batch.inputs;
    // Duplicates are compared as full paths, so two spellings that give the same full path are
    // listed once, at the place of the first.
    if (std::find(inputs.begin(), inputs.end(), path) == inputs.end()) inputs.push_back(path);
    // This is set for a duplicate too: for A B A the inputs are A and B, and the drawing read last
    // is A.
    line.lastRead = path;
    return {};
}

std::string keepArgument(CommandLine& line, std::string_view arg) {
    line.args.emplace_back(arg);
    return {};
}

Parsed parseCommandLine(Command command, int argc, char** argv, ApplyArgument argument) {
    Parsed parsed;
    bool optionsEnded = false;
    // Starting at 1 skips the subcommand's name. takeOption may advance `i` further, past a value.
    for (int i = 1; i < argc && parsed.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        // An empty argument does not start with "-" and so goes to `argument` as well. After "--",
        // even a name such as "-plan.jwc" does.
        if (optionsEnded || arg == "-" || !arg.starts_with("-"))
            parsed.error = argument(parsed.line, arg);
        else if (arg == "--")
            optionsEnded = true;
        else
            parsed.error = takeOption(command, argc, argv, i, parsed.line, parsed.badValue);
    }
    // After an error `line` still holds whatever was taken before it, so callers must look at
    // `error` first.
    return parsed;
}

std::span<const OptionRow> optionRows() {
    // The span refers to the constant table itself and stays valid for the whole run.
    return Rows;
}

int badCall(std::string_view name, const std::string& error, std::string_view usage) {
    std::cerr << "kestrel-cli " << name << ": " << error << '\n' << usage;
    return 2;
}

int badValue(std::string_view name, const std::string& error) {
    std::cerr << "kestrel-cli " << name << ": " << error << '\n';
    return 2;
}

} // namespace kestrel::cli
