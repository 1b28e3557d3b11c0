// kestrel-cli render: the preview as the window would show it, saved as PNG, SVG or PDF.
#include "cli/cli_commands.h"

#include "app/drawing_load.h"
#include "cli/view_options.h"
#include "display/display_pipeline.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"
#include "platform/bounded_read.h"
#include "platform/qt_raster_surface.h"
#include "platform/qt_vector_surface.h"

#include "platform/file_replace.h"

#include <QBuffer>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace kestrel {

namespace {

constexpr int ExitConverted = 0, ExitFailed = 1, ExitBadCall = 2;
constexpr const char* Usage =
    "usage: kestrel-cli render [--result] [--angle T] [--distance T] [--eye-distance T]\n"
    "                          [--eye-height T] [--horizon] [--view=two-point|bird|parallel]\n"
    "                          [--pitch=DEG] [--format=png|svg|pdf]\n"
    "                          [-o OUT.png|OUT.svg|OUT.pdf|-] IN.jwc [...]\n";

struct RenderCall {
    BatchOptions view;
    bool result = false;
    std::string output;   // empty: PNG to standard output; "-" too, in the format given
    std::string format;   // empty: the output's extension says
    std::string lastRead; // the drawing the window would show: the last one named
};

// Options with a text, each the edit box it stands for, and the output.
struct TextOption {
    std::string_view name;
    std::string RenderCall::*field;
    std::string BatchOptions::*viewField;
};
constexpr std::array<TextOption, 9> TextOptions = {{
    {"--angle", nullptr, &BatchOptions::angle},
    {"--distance", nullptr, &BatchOptions::distance},
    {"--eye-distance", nullptr, &BatchOptions::eyeDistance},
    {"--eye-height", nullptr, &BatchOptions::eyeHeight},
    {"--view", nullptr, &BatchOptions::view},
    {"--pitch", nullptr, &BatchOptions::pitch},
    {"-o", &RenderCall::output, nullptr},
    {"--output", &RenderCall::output, nullptr},
    {"--format", &RenderCall::format, nullptr},
}};

// Takes "--name=TEXT" or "--name TEXT" at argv[i], moving i past its text; false when argv[i]
// is no text option.
bool takeText(int argc, char** argv, int& i, RenderCall& call, std::string& error) {
    const std::string_view arg = argv[i];
    for (const TextOption& o : TextOptions) {
        std::string& text = o.field ? call.*o.field : call.view.*o.viewField;
        if (arg.size() > o.name.size() && arg.starts_with(o.name) && arg[o.name.size()] == '=') {
            text = std::string(arg.substr(o.name.size() + 1));
            return true;
        }
        if (arg != o.name) continue;
        if (i + 1 >= argc)
            error = std::string(arg) + " needs a value";
        else
            text = argv[++i];
        return true;
    }
    return false;
}

// Registered paths are full paths, and the same drawing twice is listed once, as in the
// window; the window still shows the drawing read last.
void addInput(RenderCall& call, std::string_view arg, std::string& error) {
    const std::string path = fullPathOf(arg);
    if (path.empty()) {
        error = "an empty file name names no drawing";
        return;
    }
    std::vector<std::string>& inputs = call.view.inputs;
    if (std::find(inputs.begin(), inputs.end(), path) == inputs.end()) inputs.push_back(path);
    call.lastRead = path;
}

// argv[0] is the command's own name.
std::optional<RenderCall> parse(int argc, char** argv, std::string& error) {
    RenderCall call;
    bool optionsEnded = false;
    for (int i = 1; i < argc && error.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-"))
            addInput(call, arg, error);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--result" || arg == "--horizon")
            (arg == "--result" ? call.result : call.view.horizon) = true;
        else if (!takeText(argc, argv, i, call, error))
            error = "unknown option " + std::string(arg);
    }
    if (error.empty()) error = viewOptionsError(call.view);
    if (error.empty() && call.view.inputs.empty()) error = "no drawing to render";
    if (error.empty() && call.view.inputs.size() > MaxRegisteredFiles)
        error = "at most 10 drawings can be converted in one run";
    if (!error.empty()) return std::nullopt;
    return call;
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
    ZUMENBYOUGA(ws, form, call.lastRead);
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

struct Painted {
    int messages = 0;
    bool written = false;
};

// PNG: the preview's own pixels, as the commands left them.
Painted paintPng(const RenderCall& call, QIODevice& out) {
    QtRasterSurface surface;
    auto ws = makeWorkspace();
    Painted p;
    p.messages = draw(call, *ws, surface);
    p.written = out.isWritable() && surface.image().save(&out, "PNG");
    return p;
}

// A document keeps whatever was drawn before a clear, hidden under it: the commands draw on
// nothing, then the preview they left is drawn once more into the document.
Painted paintDocument(const RenderCall& call, QIODevice& out, VectorSurface::Format format) {
    BlankSurface blank;
    auto ws = makeWorkspace();
    Painted p;
    p.messages = draw(call, *ws, blank);
    VectorSurface surface(out, format);
    redraw(*ws, surface);
    p.written = surface.ok() && surface.finish();
    return p;
}

Painted paintSvg(const RenderCall& call, QIODevice& out) {
    return paintDocument(call, out, VectorSurface::Format::Svg);
}

Painted paintPdf(const RenderCall& call, QIODevice& out) {
    return paintDocument(call, out, VectorSurface::Format::Pdf);
}

using Paint = Painted (*)(const RenderCall&, QIODevice&);

bool toStandardOutput(const RenderCall& call) {
    return call.output.empty() || call.output == "-";
}

// The picture follows --format, else the output's extension, in any case; standard output
// without a format takes PNG.
Paint paintFor(const RenderCall& call) {
    static constexpr std::array<std::pair<std::string_view, Paint>, 3> kinds = {
        {{"png", paintPng}, {"svg", paintSvg}, {"pdf", paintPdf}}};
    if (call.format.empty() && call.output.empty()) return paintPng;
    std::string kind = call.format;
    if (kind.empty()) {
        // Only the bytes after the last dot of the last name: no path conversion on the way.
        const std::string name = call.output.substr(call.output.rfind('/') + 1);
        const auto dot = name.rfind('.');
        kind = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [name, paint] : kinds)
        if (kind == name) return paint;
    return nullptr;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The picture is made in memory first, so a file appears whole, or not at all, through the one
// routine that replaces files; the name is used as the bytes given.
int writeOutput(const RenderCall& call, Paint paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Painted p = paint(call, buffer);
    if (toStandardOutput(call)) {
        if (!p.written || !writeAll(STDOUT_FILENO, buffer.data())) {
            std::cerr << "-: ファイルを保存できません：-\n";
            return ExitBadCall;
        }
    } else {
        const QByteArray& data = buffer.data();
        const SaveResult saved =
            p.written ? replaceFileWhole(call.output,
                                         {reinterpret_cast<const std::uint8_t*>(data.constData()),
                                          static_cast<std::size_t>(data.size())})
                      : SaveResult{SaveFailure::Other, EIO};
        if (!saved) {
            std::cerr << call.output << ": " << saveFailureMessage(saved, call.output) << '\n';
            return ExitBadCall;
        }
    }
    return p.messages > 0 ? ExitFailed : ExitConverted;
}

// A drawing that cannot be read is a bad call, not a conversion failure.
bool inputsReadable(const RenderCall& call) {
    for (const std::string& path : call.view.inputs) {
        if (canOpenForReading(path)) continue;
        std::cerr << path << ": ファイルを読めません\n";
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
    if (call->output == "-" && call->format.empty()) {
        std::cerr << "kestrel-cli render: -o - needs --format=png, svg or pdf\n" << Usage;
        return ExitBadCall;
    }
    const Paint paint = paintFor(*call);
    if (!paint) {
        if (!call->format.empty())
            std::cerr << "kestrel-cli render: --format must be png, svg or pdf\n";
        else
            std::cerr << call->output << ": the output must end in .png, .svg or .pdf\n";
        return ExitBadCall;
    }
    if (toStandardOutput(*call) && isatty(STDOUT_FILENO)) {
        std::cerr << "kestrel-cli render: no -o given, and a picture is not for the terminal\n"
                  << Usage;
        return ExitBadCall;
    }
    if (!inputsReadable(*call)) return ExitBadCall;
    ensureApplication();
    return writeOutput(*call, paint);
}

} // namespace kestrel
