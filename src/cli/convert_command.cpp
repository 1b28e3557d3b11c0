// kestrel-cli convert: the execute command and then the save command, with options for the
// four view-parameter boxes and the horizon check box.
#include "cli/cli_commands.h"

#include "app/main_form_commands.h"
#include "app/messages.h"
#include "cli/command_line.h"
#include "cli/view_options.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"
#include "platform/bounded_read.h"
#include "platform/dxf_export.h"
#include "platform/file_names.h"
#include "platform/file_replace.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

using kestrel::BatchOptions;
namespace cli = kestrel::cli;

constexpr const char* Usage =
    "usage: kestrel-cli convert [--angle TEXT] [--distance TEXT] [--eye-distance TEXT]\n"
    "                           [--eye-height TEXT] [--horizon] [--view=two-point|bird|parallel]\n"
    "                           [--pitch=DEG] [--hidden-lines=show|remove|dashed]\n"
    "                           -o OUT.jwc|OUT.dxf IN.jwc [...]\n";

// The options are read by the shared table; what a conversion needs is checked here.
// `badValue` tells a value that cannot be used from a call that is wrong as a whole.
std::optional<cli::CommandLine> parseArguments(int argc, char** argv, std::string& error,
                                               bool& badValue) {
    cli::Parsed parsed = cli::parseCommandLine(cli::Convert, argc, argv, cli::addInput);
    BatchOptions& o = parsed.line.batch;
    error = parsed.error;
    badValue = parsed.badValue;
    if (error.empty()) badValue = !(error = kestrel::viewOptionsError(o)).empty();
    if (error.empty() && o.output.empty()) error = "no output file (-o OUT.jwc)";
    if (error.empty() && o.inputs.empty()) error = "no drawing to convert";
    if (error.empty() && o.inputs.size() > kestrel::MaxRegisteredFiles)
        error = "at most 10 drawings can be converted in one run";
    if (error.empty()) {
        o.output = kestrel::fullPathOf(o.output);
        if (o.output.empty()) error = "no full path for the output file";
    }
    if (!error.empty()) return std::nullopt;
    return std::move(parsed.line);
}

// A drawing that cannot be opened at all is an argument error, not a conversion failure.
bool inputsReadable(const BatchOptions& o) {
    for (const std::string& path : o.inputs) {
        if (!kestrel::canOpenForReading(path)) {
            std::cerr << path << ": " << kestrel::CannotReadText << '\n';
            return false;
        }
    }
    return true;
}

// OUT.dxf (in any case) takes the perspective as DXF instead of a JWC drawing.
bool isDxf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".dxf";
}

bool writeResultDxf(const kestrel::Workspace& ws, const std::string& output) {
    const auto bytes = kestrel::resultDxf(ws.model, ws.drawing, kestrel::defaultPenWidths());
    if (!bytes) {
        std::cerr << output << ": " << kestrel::cannotSaveText(output) << '\n';
        return false;
    }
    const kestrel::SaveResult saved = kestrel::replaceFileWhole(output, *bytes);
    if (!saved) std::cerr << output << ": " << kestrel::saveFailureMessage(saved, output) << '\n';
    return saved;
}

} // namespace

int kestrel::runConvert(int argc, char** argv) {
    std::string error;
    bool badValue = false;
    std::optional<cli::CommandLine> line = parseArguments(argc, argv, error, badValue);
    if (!line)
        return badValue ? cli::badValue("convert", error) : cli::badCall("convert", error, Usage);
    BatchOptions options = std::move(line->batch);
    if (!inputsReadable(options)) return 2;
    const std::string output = options.output;
    auto ws = kestrel::makeWorkspace();
    kestrel::BatchForm form(std::move(options), std::cerr);
    form.registerInputs(ws->FileList);
    kestrel::BUTTON10_ON(*ws, form);
    const bool someFailed = form.messageCount() > 0;
    form.setCurrentFile(output);
    if (isDxf(output)) return writeResultDxf(*ws, output) ? (someFailed ? 1 : 0) : 2;
    kestrel::BUTTON2_ON(*ws, form);
    if (form.text(kestrel::Control::TEXT6) != output) return 2; // not saved; the message said why
    return someFailed ? 1 : 0;
}
