// kestrel-cli render: the preview as the window would show it, saved as PNG, SVG or PDF.
#include "cli/cli_commands.h"

#include "app/messages.h"
#include "cli/command_line.h"
#include "cli/picture_entries.h"
#include "cli/render_call.h"
#include "cli/render_paper.h"
#include "cli/turn_angles.h"
#include "cli/view_options.h"
#include "platform/batch_form.h"
#include "platform/bounded_read.h"
#include "platform/file_replace.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kestrel {

namespace {

constexpr int ExitConverted = 0, ExitFailed = 1, ExitBadCall = 2;
constexpr const char* Usage =
    "usage: kestrel-cli render [--result] [--angle T] [--distance T] [--eye-distance T]\n"
    "                          [--eye-height T] [--horizon] [--view=two-point|bird|parallel]\n"
    "                          [--pitch=DEG] [--hidden-lines=show|remove|dashed]\n"
    "                          [--turn=FROM:TO:STEP] [--fit] [--size=WxH]\n"
    "                          [--dpi=N] [--monochrome] [--pen-widths=LIST] [--screen]\n"
    "                          [--format=png|svg|pdf|dxf] [-o OUT.png|OUT.svg|OUT.pdf|OUT.dxf|-]\n"
    "                          IN.jwc [...]\n";

bool isPngOutput(const std::string& output) {
    if (output.empty() || output == "-") return true;
    std::string ext = std::filesystem::path(output).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// A turn is of the perspective, and its frames are files of their own. True when the
// error found is in the value itself.
bool checkTurn(RenderCall& call, std::string& error) {
    if (!call.result) {
        error = "--turn needs --result";
    } else if (call.output.empty() || call.output == "-") {
        error = "--turn needs -o OUT: its frames are files beside OUT";
    } else if (auto angles = kestrel::turnAngles(call.turn, error)) {
        call.turnAngles = std::move(*angles);
    } else {
        return true;
    }
    return false;
}

// The options are read by the shared table; what a picture needs is checked here. The output
// is the picture, not the answer to a save dialog, so it leaves the view's own output empty.
// `badValue` tells a value that cannot be used from a call that is wrong as a whole.
std::optional<RenderCall> parse(int argc, char** argv, std::string& error, bool& badValue) {
    cli::Parsed parsed = cli::parseCommandLine(cli::Render, argc, argv, cli::addInput);
    error = parsed.error;
    badValue = parsed.badValue;
    RenderCall call;
    call.view = std::move(parsed.line.batch);
    call.output = std::exchange(call.view.output, {});
    call.result = parsed.line.result;
    call.lastRead = parsed.line.lastRead;
    call.turn = parsed.line.turn;
    call.turnGiven = parsed.line.turnGiven;
    call.dpi = parsed.line.dpi, call.penWidths = parsed.line.penWidths;
    call.format = parsed.line.format;
    call.screen = parsed.line.screen, call.monochrome = parsed.line.monochrome;
    call.fit = parsed.line.fit;
    call.width = parsed.line.width, call.height = parsed.line.height;
    if (error.empty() && call.width > 0 && !isPngOutput(call.output))
        error = "--size is the size of a PNG picture; SVG and PDF keep the preview's";
    if (error.empty() && call.turnGiven) badValue = checkTurn(call, error);
    if (error.empty()) badValue = !(error = viewOptionsError(call.view)).empty();
    if (error.empty() && call.view.inputs.empty()) error = "no drawing to render";
    if (error.empty() && call.view.inputs.size() > MaxRegisteredFiles)
        error = "at most 10 drawings can be converted in one run";
    if (!error.empty()) return std::nullopt;
    return call;
}

constexpr std::array<std::pair<std::string_view, PaperKind>, 4> Kinds = {{{"png", PaperKind::Png},
                                                                          {"svg", PaperKind::Svg},
                                                                          {"pdf", PaperKind::Pdf},
                                                                          {"dxf", PaperKind::Dxf}}};

std::optional<PaperKind> kindNamed(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [n, kind] : Kinds)
        if (name == n) return kind;
    return std::nullopt;
}

// --format names the kind; else the output's extension, in any case; standard output
// without --format takes PNG, as it always has.
std::optional<PaperKind> kindFor(const RenderCall& call, std::string& error) {
    if (call.format) {
        const auto kind = kindNamed(*call.format);
        if (!kind) error = "--format takes png, svg, pdf or dxf, not \"" + *call.format + "\"";
        return kind;
    }
    if (call.output == "-") {
        error = "-o - writes to standard output and needs --format";
        return std::nullopt;
    }
    if (call.output.empty()) return PaperKind::Png;
    const std::string ext = std::filesystem::path(call.output).extension().string();
    const auto kind = ext.empty() ? std::nullopt : kindNamed(ext.substr(1));
    if (!kind) error = call.output + ": the output must end in .png, .svg, .pdf or .dxf";
    return kind;
}

// The preview's own pictures: PNG without --dpi, and SVG or PDF with --screen.
// --fit frames the preview's view, which a page at true scale cannot do: it asks for the
// preview's picture too.
std::optional<ScreenPicture> screenPicture(const RenderCall& call, PaperKind kind) {
    if (kind == PaperKind::Png && !call.dpi) return ScreenPicture::Png;
    if (!call.screen && !call.fit) return std::nullopt;
    if (kind == PaperKind::Svg) return ScreenPicture::Svg;
    if (kind == PaperKind::Pdf) return ScreenPicture::Pdf;
    return std::nullopt;
}

// A whole number of dots per inch from 1 to 2400.
std::optional<int> dpiOf(const std::string& text) {
    int dpi = 0;
    const auto [end, e] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (e != std::errc() || end != text.data() + text.size() || dpi < 1 || dpi > 2400) return {};
    return dpi;
}

// Checks the printing options and turns them into a request; nothing, with the reason in
// error, for a bad value.
std::optional<PaperRequest> paperRequest(const RenderCall& call, PaperKind kind,
                                         std::string& error) {
    PaperRequest r{call.view, call.lastRead, call.result, kind, 96, {}};
    r.style.monochrome = call.monochrome;
    if (call.dpi) {
        const auto dpi = dpiOf(*call.dpi);
        if (!dpi) error = "--dpi takes a whole number from 1 to 2400, not \"" + *call.dpi + "\"";
        r.dpi = dpi.value_or(96);
    }
    if (call.penWidths) {
        const auto widths = parsePenWidths(*call.penWidths);
        if (!widths)
            error = "--pen-widths takes up to 16 widths in millimetres for pens 1, 2, ..., each "
                    "above 0 and at most 10, such as 0.13,0.18,0.25, not \"" +
                    *call.penWidths + "\"";
        r.style.penWidths = widths.value_or(r.style.penWidths);
    }
    if (!error.empty()) return std::nullopt;
    return r;
}

// The file is replaced whole or left as it was; standard output gets the bytes as they are.
int writePaper(const RenderCall& call, const PaperRequest& request) {
    const PaperOutput out = paintPaper(request);
    const std::string name = toStandardOutput(call) ? "-" : call.output;
    bool written = out.bytes.has_value();
    if (written && toStandardOutput(call))
        written =
            std::fwrite(out.bytes->data(), 1, out.bytes->size(), stdout) == out.bytes->size() &&
            std::fflush(stdout) == 0;
    if (!written) {
        std::cerr << name << ": " << cannotSaveText(name) << '\n';
        return ExitBadCall;
    }
    if (!toStandardOutput(call)) {
        if (const SaveResult saved = replaceFileWhole(call.output, *out.bytes); !saved) {
            std::cerr << name << ": " << saveFailureMessage(saved, name) << '\n';
            return ExitBadCall;
        }
    }
    return out.messages > 0 ? ExitFailed : ExitConverted;
}

// A drawing that cannot be read is a bad call, not a conversion failure.
bool inputsReadable(const RenderCall& call) {
    for (const std::string& path : call.view.inputs) {
        if (canOpenForReading(path)) continue;
        std::cerr << path << ": " << CannotReadText << '\n';
        return false;
    }
    return true;
}

} // namespace

int runRender(int argc, char** argv) {
    std::string error;
    bool badValue = false;
    const std::optional<RenderCall> call = parse(argc, argv, error, badValue);
    if (!call)
        return badValue ? cli::badValue("render", error) : cli::badCall("render", error, Usage);
    const std::optional<PaperKind> kind = kindFor(*call, error);
    const std::optional<PaperRequest> request =
        kind ? paperRequest(*call, *kind, error) : std::nullopt;
    if (!request) return cli::badValue("render", error);
    if (toStandardOutput(*call) && isatty(STDOUT_FILENO)) {
        std::cerr << "kestrel-cli render: no -o given, and a picture is not for the terminal\n"
                  << Usage;
        return ExitBadCall;
    }
    if (!inputsReadable(*call)) return ExitBadCall;
    // Only the preview's pictures are painted by Qt; printed pages need none of it. A turn's
    // frames are the preview's pictures, one per angle.
    const std::optional<ScreenPicture> screen = screenPicture(*call, *kind);
    if (call->turnGiven || screen) {
        const PictureEntries* pictures = pictureEntries();
        if (!pictures) return ExitBadCall;
        return call->turnGiven ? pictures->turn(*call) : pictures->screen(*call, *screen);
    }
    return writePaper(*call, *request);
}

} // namespace kestrel
