// kestrel-cli convert: the execute command and then the save command, with options for the
// four view-parameter boxes and the horizon check box.
#include "cli/cli_commands.h"

#include "cli/view_options.h"

#include "drawing/save_command.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"
#include "platform/bounded_read.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

namespace {

using kestrel::BatchOptions;

constexpr const char* Usage =
    "usage: kestrel-cli convert [--angle TEXT] [--distance TEXT] [--eye-distance TEXT]\n"
    "                           [--eye-height TEXT] [--horizon] [--view=two-point|bird|parallel]\n"
    "                           [--pitch=DEG] -o OUT.jwc IN.jwc [IN2.jwc ...]\n";

// Options that take a text, as "--name TEXT" or "--name=TEXT"; the text may be anything.
struct TextOption {
    std::string_view name;
    std::string BatchOptions::*field;
};
constexpr TextOption TextOptions[] = {
    {"--angle", &BatchOptions::angle},
    {"--distance", &BatchOptions::distance},
    {"--eye-distance", &BatchOptions::eyeDistance},
    {"--eye-height", &BatchOptions::eyeHeight},
    {"--view", &BatchOptions::view},
    {"--pitch", &BatchOptions::pitch},
    {"-o", &BatchOptions::output},
    {"--output", &BatchOptions::output},
};

class ArgumentError {
  public:
    explicit ArgumentError(std::string text) : text(std::move(text)) {}
    std::string text;
};

// Takes a text option at argv[i], moving i past its value; false when argv[i] is none.
bool takeTextOption(int argc, char** argv, int& i, BatchOptions& o) {
    const std::string_view arg = argv[i];
    for (const TextOption& option : TextOptions) {
        if (arg == option.name) {
            if (i + 1 >= argc) throw ArgumentError(std::string(arg) + " needs a value");
            o.*option.field = argv[++i];
            return true;
        }
        if (arg.size() > option.name.size() && arg.starts_with(option.name) &&
            arg[option.name.size()] == '=') {
            o.*option.field = std::string(arg.substr(option.name.size() + 1));
            return true;
        }
    }
    return false;
}

// Registered paths are full paths; the same drawing twice is listed once, as in the window.
void addInput(BatchOptions& o, std::string_view arg) {
    const std::string path = kestrel::fullPathOf(arg);
    if (path.empty()) throw ArgumentError("an empty file name names no drawing");
    if (std::find(o.inputs.begin(), o.inputs.end(), path) == o.inputs.end())
        o.inputs.push_back(path);
}

// argv[0] is the command's own name.
BatchOptions parseArguments(int argc, char** argv) {
    BatchOptions o;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-"))
            addInput(o, arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--horizon")
            o.horizon = true;
        else if (!takeTextOption(argc, argv, i, o))
            throw ArgumentError("unknown option " + std::string(arg));
    }
    if (const std::string e = kestrel::viewOptionsError(o); !e.empty()) throw ArgumentError(e);
    if (o.output.empty()) throw ArgumentError("no output file (-o OUT.jwc)");
    if (o.inputs.empty()) throw ArgumentError("no drawing to convert");
    if (o.inputs.size() > kestrel::MaxRegisteredFiles)
        throw ArgumentError("at most 10 drawings can be converted in one run");
    o.output = kestrel::fullPathOf(o.output);
    if (o.output.empty()) throw ArgumentError("no full path for the output file");
    return o;
}

// A drawing that cannot be opened at all is an argument error, not a conversion failure.
bool inputsReadable(const BatchOptions& o) {
    for (const std::string& path : o.inputs) {
        if (!kestrel::canOpenForReading(path)) {
            std::cerr << path << ": ファイルを読めません\n";
            return false;
        }
    }
    return true;
}

} // namespace

int kestrel::runConvert(int argc, char** argv) {
    BatchOptions options;
    try {
        options = parseArguments(argc, argv);
    } catch (const ArgumentError& e) {
        std::cerr << "kestrel-cli convert: " << e.text << "\n" << Usage;
        return 2;
    }
    if (!inputsReadable(options)) return 2;
    const std::string output = options.output;
    auto ws = kestrel::makeWorkspace();
    kestrel::BatchForm form(std::move(options), std::cerr);
    form.registerInputs(ws->FileList);
    kestrel::BUTTON10_ON(*ws, form);
    const bool someFailed = form.messageCount() > 0;
    form.setCurrentFile(output);
    kestrel::BUTTON2_ON(*ws, form);
    if (form.text(kestrel::Control::TEXT6) != output) return 2; // not saved; the message said why
    return someFailed ? 1 : 0;
}
