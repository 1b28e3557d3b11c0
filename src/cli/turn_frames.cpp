// The frames of a turn: angles, frame names, and the pictures or pages themselves.
#include "cli/turn_frames.h"

#include "app/messages.h"
#include "cli/picture_file.h"
#include "display/display_pipeline.h"
#include "display/fit_view.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "perspective/kept_projection.h"
#include "perspective/view_input.h"
#include "platform/qt/qt_preview_png.h"
#include "platform/qt/qt_raster_surface.h"
#include "platform/qt/qt_vector_surface.h"

#include <QBuffer>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace kestrel {

namespace {

constexpr int ExitConverted = 0, ExitFailed = 1, ExitBadCall = 2;

std::optional<double> wholeNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> splitColons(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The drawings converted as "実行" converts them, on the given preview.
struct Converted {
    std::unique_ptr<Workspace> ws = makeWorkspace();
    std::unique_ptr<BatchForm> form;
    Surface& preview;
    bool fit;
    Converted(const BatchOptions& view, Surface& preview, bool fit) : preview(preview), fit(fit) {
        ws->view.SurfaceWidth = static_cast<std::int16_t>(preview.width());
        ws->view.SurfaceHeight = static_cast<std::int16_t>(preview.height());
        form = std::make_unique<BatchForm>(view, std::cerr, &preview);
        form->registerInputs(ws->FileList);
        BUTTON10_ON(*ws, *form);
    }
    // The preview at one angle; a run that kept nothing shows what it left.
    void turnTo(float angle) {
        form->setText(Control::EDIT1, formatNumber(angle));
        reprojectResult(*ws, *form);
        if (fit) FITVIEW(*ws, preview);
    }
    int status() const { return form->messageCount() > 0 ? ExitFailed : ExitConverted; }
};

bool saveFailed(const std::string& path) {
    std::cerr << path << ": " << cannotSaveText(path) << '\n';
    return false;
}

bool writePng(const QtRasterSurface& surface, const std::string& path) {
    QBuffer out;
    if (!out.open(QIODevice::WriteOnly) || !writePreviewPng(surface.image(), out))
        return saveFailed(path);
    return savePicture(path, out.data());
}

int pngFrames(const BatchOptions& view, const std::string& output, const std::vector<float>& angles,
              const FrameLook& look) {
    QtRasterSurface surface(look.width > 0 ? look.width : 630, look.height > 0 ? look.height : 448);
    Converted c(view, surface, look.fit);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        c.turnTo(angles[i]);
        if (!writePng(surface, framePath(output, static_cast<int>(i)))) return ExitBadCall;
    }
    return c.status();
}

// A document keeps what was drawn before a clear, so each frame is drawn on nothing first
// and then once more into its document, as a single picture is.
bool writeDocumentFrame(Converted& c, VectorSurface& document) {
    if (c.fit)
        FITVIEW(*c.ws, document);
    else
        DISPGRAPH(*c.ws, document, c.ws->drawing.FileVariant, false);
    return document.ok();
}

int svgFrames(const BatchOptions& view, const std::string& output, const std::vector<float>& angles,
              const FrameLook& look) {
    BlankSurface blank;
    Converted c(view, blank, look.fit);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        c.turnTo(angles[i]);
        const std::string path = framePath(output, static_cast<int>(i));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        VectorSurface document(out, VectorSurface::Format::Svg);
        if (!writeDocumentFrame(c, document) || !document.finish())
            return saveFailed(path), ExitBadCall;
        if (!savePicture(path, out.data())) return ExitBadCall;
    }
    return c.status();
}

int pdfPages(const BatchOptions& view, const std::string& output, const std::vector<float>& angles,
             const FrameLook& look) {
    BlankSurface blank;
    Converted c(view, blank, look.fit);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    VectorSurface document(out, VectorSurface::Format::Pdf);
    bool ok = document.ok();
    for (std::size_t i = 0; i < angles.size() && ok; ++i) {
        c.turnTo(angles[i]);
        ok = (i == 0 || document.newPage()) && writeDocumentFrame(c, document);
    }
    if (!ok || !document.finish()) return saveFailed(output), ExitBadCall;
    if (!savePicture(output, out.data())) return ExitBadCall;
    return c.status();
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
    const double size = std::fabs(*step);
    // A step of a billionth of the span would pass the frame limit; so does one of 0.
    const double steps = size > 0 ? std::floor(std::fabs(*to - *from) / size + 1e-9) : INFINITY;
    if (!(steps + 1 <= MaxTurnFrames)) {
        error = "--turn: the step must not be 0 and give at most 1000 frames";
        return std::nullopt;
    }
    const double direction = *to < *from ? -1 : 1;
    std::vector<float> angles;
    for (int i = 0; i <= static_cast<int>(steps); ++i)
        angles.push_back(static_cast<float>(*from + direction * size * i));
    return angles;
}

std::string framePath(const std::string& output, int index) {
    const std::filesystem::path path(output);
    char number[16];
    std::snprintf(number, sizeof number, "-%03d", index);
    const std::string stem = path.stem().string() + number + path.extension().string();
    return (path.parent_path() / stem).string();
}

int writeTurnFrames(const BatchOptions& view, const std::string& output,
                    const std::vector<float>& angles, const FrameLook& look) {
    const std::string ext = lowerExtension(output);
    if (ext == ".pdf") return pdfPages(view, output, angles, look);
    if (ext == ".svg") return svgFrames(view, output, angles, look);
    return pngFrames(view, output, angles, look);
}

} // namespace kestrel
