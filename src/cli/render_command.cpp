// kestrel-cli render: the preview as the window would show it, saved as PNG, SVG or PDF.
#include "cli/cli_commands.h"

#include "app/drawing_load.h"
#include "display/display_pipeline.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"
#include "platform/qt_raster_surface.h"
#include "platform/qt_vector_surface.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace kestrel {

namespace {

constexpr int ExitConverted = 0, ExitFailed = 1, ExitBadCall = 2;
constexpr const char* Usage =
    "usage: kestrel-cli render [--result] [--angle T] [--distance T] [--eye-distance T]\n"
    "                          [--eye-height T] [--horizon] [-o OUT.png|OUT.svg|OUT.pdf] "
    "IN.jwc [...]\n";

struct RenderCall {
    BatchOptions view;
    bool result = false;
    std::string output; // empty: PNG to standard output
};

// Options with a text, each the edit box it stands for.
struct TextOption {
    std::string_view name;
    std::string BatchOptions::*field;
};
constexpr std::array<TextOption, 4> TextOptions = {{{"--angle", &BatchOptions::angle},
                                                    {"--distance", &BatchOptions::distance},
                                                    {"--eye-distance", &BatchOptions::eyeDistance},
                                                    {"--eye-height", &BatchOptions::eyeHeight}}};

// Takes the text of "--name=TEXT" or of "--name TEXT"; false when it is not this option.
bool takeText(std::string_view name, int argc, char** argv, int& i, std::string& text,
              std::string& error) {
    const std::string_view arg = argv[i];
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        text = std::string(arg.substr(name.size() + 1));
        return true;
    }
    if (arg != name) return false;
    if (i + 1 >= argc)
        error = std::string(name) + " needs a text";
    else
        text = argv[++i];
    return true;
}

// One argument at i (two for an option with its text apart). Returns false on a bad one.
bool takeArgument(int argc, char** argv, int& i, RenderCall& call, std::string& error) {
    const std::string_view arg = argv[i];
    for (const TextOption& o : TextOptions)
        if (takeText(o.name, argc, argv, i, call.view.*o.field, error)) return error.empty();
    if (takeText("-o", argc, argv, i, call.output, error)) return error.empty();
    if (arg == "--result" || arg == "--horizon") {
        (arg == "--result" ? call.result : call.view.horizon) = true;
        return true;
    }
    if (arg.size() > 1 && arg[0] == '-') {
        error = "unknown option " + std::string(arg);
        return false;
    }
    call.view.inputs.push_back(
        std::filesystem::absolute(std::string(arg)).lexically_normal().string());
    return true;
}

std::optional<RenderCall> parse(int argc, char** argv, std::string& error) {
    RenderCall call;
    for (int i = 1; i < argc; ++i)
        if (!takeArgument(argc, argv, i, call, error)) return std::nullopt;
    if (call.view.inputs.empty()) error = "no drawing given";
    if (call.view.inputs.size() > MaxRegisteredFiles)
        error = "at most " + std::to_string(MaxRegisteredFiles) + " drawings, " +
                std::to_string(call.view.inputs.size()) + " given";
    if (!error.empty()) return std::nullopt;
    return call;
}

enum class Kind { Png, Svg, Pdf };

std::optional<Kind> kindOf(const std::string& output) {
    if (output.empty()) return Kind::Png;
    static const std::array<std::pair<std::string_view, Kind>, 3> kinds = {
        {{".png", Kind::Png}, {".svg", Kind::Svg}, {".pdf", Kind::Pdf}}};
    std::string ext = std::filesystem::path(output).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, kind] : kinds)
        if (ext == name) return kind;
    return std::nullopt;
}

// The words and counts the preview shows for a drawing with more elements than the tables.
std::string overflowText(const DrawingTables& t) {
    return "要素数オーバー\n  線  の数：" + t.HeaderLines[2] + "\n円  弧の数：" + t.HeaderLines[3] +
           "\n文字列の数：" + t.HeaderLines[4] + "\n実  点の数：" + t.HeaderLines[5];
}

// Draws what the window would show after reading the drawings: the last one, or with
// --result the perspective of them all. Returns the number of messages given.
int draw(const RenderCall& call, Workspace& ws, Surface& surface) {
    BatchForm form(call.view, std::cerr, &surface);
    form.registerInputs(ws.FileList);
    if (call.result) {
        BUTTON10_ON(ws, form);
        return form.messageCount();
    }
    const std::string& path = call.view.inputs.back();
    ZUMENBYOUGA(ws, form, path);
    // The window shows a rejected file's message on the preview; here it is said as well.
    if (ws.drawing.FileVariant == -1)
        form.message("エラー", "ｊｗｃファイルではありません", Buttons::Ok);
    else if (ws.drawing.LastReadOverflow != 0)
        form.message("エラー", overflowText(ws.drawing), Buttons::Ok);
    return form.messageCount();
}

// The preview as the last redraw left it: a result is drawn with no overflow flag, a drawing
// with the one its read gave.
void redraw(Workspace& ws, Surface& surface) {
    const int overflow = ws.view.ResultShown == 1 ? 0 : ws.drawing.LastReadOverflow;
    DISPGRAPH(ws, surface, ws.drawing.FileVariant, static_cast<float>(overflow));
}

// The whole file appears at once, or not at all: written beside the target, then renamed.
int writeOutput(const RenderCall& call, Kind kind) {
    const bool toStdout = call.output.empty();
    std::unique_ptr<QSaveFile> saved;
    QFile out;
    QIODevice* device = &out;
    if (toStdout) {
        out.open(stdout, QIODevice::WriteOnly);
    } else {
        saved = std::make_unique<QSaveFile>(QString::fromStdString(call.output));
        saved->open(QIODevice::WriteOnly);
        device = saved.get();
    }
    int messages = 0;
    bool written = false;
    if (kind == Kind::Png) {
        QtRasterSurface surface;
        auto ws = makeWorkspace();
        messages = draw(call, *ws, surface);
        written = device->isWritable() && surface.image().save(device, "PNG");
    } else {
        // A document keeps whatever was drawn before a clear, hidden under it: the commands
        // draw on nothing, then the preview they left is drawn once more into the document.
        BlankSurface blank;
        auto ws = makeWorkspace();
        messages = draw(call, *ws, blank);
        VectorSurface surface(*device, kind == Kind::Svg ? VectorSurface::Format::Svg
                                                         : VectorSurface::Format::Pdf);
        redraw(*ws, surface);
        written = surface.ok() && surface.finish();
    }
    written = written && (saved ? saved->commit() : out.flush());
    if (!written) {
        const std::string name = toStdout ? "kestrel-cli" : call.output;
        std::cerr << name << ": ファイルを保存できません：" << (toStdout ? "-" : call.output)
                  << '\n';
        return ExitBadCall;
    }
    return messages > 0 ? ExitFailed : ExitConverted;
}

// A drawing that cannot be read is a bad call, not a conversion failure.
bool inputsReadable(const RenderCall& call) {
    for (const std::string& path : call.view.inputs) {
        if (std::filesystem::is_regular_file(path) && std::ifstream(path, std::ios::binary))
            continue;
        std::cerr << path << ": ファイルがありません！\n";
        return false;
    }
    return true;
}

// Fonts and painting need a GUI application, though no window is ever shown.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "kestrel-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace

int runRender(int argc, char** argv) {
    std::string error;
    const std::optional<RenderCall> call = parse(argc, argv, error);
    if (!call) {
        std::cerr << "kestrel-cli render: " << error << '\n' << Usage;
        return ExitBadCall;
    }
    const std::optional<Kind> kind = kindOf(call->output);
    if (!kind) {
        std::cerr << call->output << ": the output must end in .png, .svg or .pdf\n";
        return ExitBadCall;
    }
    if (call->output.empty() && isatty(STDOUT_FILENO)) {
        std::cerr << "kestrel-cli render: no -o given, and a picture is not for the terminal\n"
                  << Usage;
        return ExitBadCall;
    }
    if (!inputsReadable(*call)) return ExitBadCall;
    ensureApplication();
    return writeOutput(*call, *kind);
}

} // namespace kestrel
