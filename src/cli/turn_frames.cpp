// The frames of a turn: the pictures or pages themselves.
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

std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The drawings converted as "実行" converts them, on the given preview.
struct Converted {
    std::unique_ptr<Workspace> ws = makeWorkspace();
    // Declared after ws, so it is destroyed before the workspace it was set up with.
    std::unique_ptr<BatchForm> form;
    // Held by reference: the surface must outlive this object, so callers declare it first.
    Surface& preview;
    bool fit;
    Converted(const BatchOptions& view, Surface& preview, bool fit) : preview(preview), fit(fit) {
        // The size is set before the conversion below, which works on this workspace.
        ws->view.SurfaceWidth = static_cast<std::int16_t>(preview.width());
        ws->view.SurfaceHeight = static_cast<std::int16_t>(preview.height());
        form = std::make_unique<BatchForm>(view, std::cerr, &preview);
        form->registerInputs(ws->FileList);
        // The drawings are converted once, here; the frames only project the result again.
        BUTTON10_ON(*ws, *form);
    }
    // The preview at one angle; a run that kept nothing shows what it left.
    void turnTo(float angle) {
        // reprojectResult takes no angle, so the new one has to be in the form's field before the
        // call.
        form->setText(Control::EDIT1, formatNumber(angle));
        reprojectResult(*ws, *form);
        // Framing comes last, since it works on the view the new projection leaves.
        if (fit) FITVIEW(*ws, preview);
    }
    // The count covers the conversion and the turns so far, so it is asked for after the last
    // frame. Messages give 1 even when all the files were saved.
    int status() const { return form->messageCount() > 0 ? ExitFailed : ExitConverted; }
};

// The false result lets a caller report and fail in one return statement.
bool saveFailed(const std::string& path) {
    std::cerr << path << ": " << cannotSaveText(path) << '\n';
    return false;
}

bool writePng(const QtRasterSurface& surface, const std::string& path) {
    QBuffer out;
    // The picture is complete in memory before a file is touched. savePicture reports its own
    // failures, so saveFailed is called only for those before it.
    if (!out.open(QIODevice::WriteOnly) || !writePreviewPng(surface.image(), out))
        return saveFailed(path);
    return savePicture(path, out.data());
}

int pngFrames(const BatchOptions& view, const std::string& output, const std::vector<float>& angles,
              const FrameLook& look) {
    // A width or height of 0 takes the preview's own size, 630 by 448, each on its own.
    QtRasterSurface surface(look.width > 0 ? look.width : 630, look.height > 0 ? look.height : 448);
    Converted c(view, surface, look.fit);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        c.turnTo(angles[i]);
        // The first failure ends the run, and the frames already saved stay on disk.
        if (!writePng(surface, framePath(output, static_cast<int>(i)))) return ExitBadCall;
    }
    return c.status();
}

// A document keeps what was drawn before a clear, so each frame is drawn on nothing first
// and then once more into its document, as a single picture is.
bool writeDocumentFrame(Converted& c, VectorSurface& document) {
    // turnTo framed only the preview, so with fit the document needs a FITVIEW of its own.
    // Otherwise the result is drawn with no overflow flag.
    if (c.fit)
        FITVIEW(*c.ws, document);
    else
        DISPGRAPH(*c.ws, document, c.ws->drawing.FileVariant, false);
    return document.ok();
}

int svgFrames(const BatchOptions& view, const std::string& output, const std::vector<float>& angles,
              const FrameLook& look) {
    // Takes what the conversion and turnTo draw, so none of it ends up hidden in a document.
    BlankSurface blank;
    Converted c(view, blank, look.fit);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        c.turnTo(angles[i]);
        const std::string path = framePath(output, static_cast<int>(i));
        // A new buffer and document for each frame, the buffer first because the document writes
        // into it. finish must succeed before the bytes are saved.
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
    // The document begins with a page, so newPage is called only from the second angle on: 0, 45
    // and 90 degrees make three pages with two calls. A failed page stops the loop.
    for (std::size_t i = 0; i < angles.size() && ok; ++i) {
        c.turnTo(angles[i]);
        ok = (i == 0 || document.newPage()) && writeDocumentFrame(c, document);
    }
    // Finished once, after the last page. Unlike the numbered frames, a failure on any page leaves
    // nothing saved.
    if (!ok || !document.finish()) return saveFailed(output), ExitBadCall;
    if (!savePicture(output, out.data())) return ExitBadCall;
    return c.status();
}

} // namespace

int writeTurnFrames(const BatchOptions& view, const std::string& output,
                    const std::vector<float>& angles, const FrameLook& look) {
    const std::string ext = lowerExtension(output);
    // The extension alone picks the form, in any case. A PDF is one file under the name as given;
    // SVG and PNG get a numbered file for each angle, and an extension other than these two, or
    // none, takes the PNG path.
    if (ext == ".pdf") return pdfPages(view, output, angles, look);
    if (ext == ".svg") return svgFrames(view, output, angles, look);
    return pngFrames(view, output, angles, look);
}

} // namespace kestrel
