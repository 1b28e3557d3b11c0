// The pictures part of kestrel-cli render: the preview's own pictures painted by Qt, a turn's
// frames, and paper pages as PNG through Cairo.
#include "cli/picture_entries.h"

#include "app/drawing_load.h"
#include "app/messages.h"
#include "cli/paper_pages.h"
#include "cli/picture_file.h"
#include "cli/turn_frames.h"
#include "display/display_pipeline.h"
#include "display/fit_view.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/cairo_paper_surface.h"
#include "platform/qt/qt_preview_png.h"
#include "platform/qt/qt_raster_surface.h"
#include "platform/qt/qt_vector_surface.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

namespace kestrel {

namespace {

constexpr int ExitConverted = 0, ExitFailed = 1, ExitBadCall = 2;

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
    if (variantOf(ws.drawing) == JwcVariant::NotJwc)
        form.message(ErrorCaption,
                     ws.drawing.ReadProblem.empty() ? NotJwcText : ws.drawing.ReadProblem,
                     Buttons::Ok);
    else if (ws.drawing.LastReadOverflow)
        form.message(ErrorCaption, overflowMessage(ws.drawing.HeaderLines), Buttons::Ok);
    return form.messageCount();
}

// The preview as the last redraw left it: a result is drawn with no overflow flag, a drawing
// with the one its read gave.
void redraw(Workspace& ws, Surface& surface) {
    const bool overflow = ws.view.ResultShown != 1 && ws.drawing.LastReadOverflow;
    DISPGRAPH(ws, surface, ws.drawing.FileVariant, overflow);
}

struct Painted {
    int messages = 0;
    bool written = false;
};

// PNG: the preview's own pixels, as the commands left them, or framed on the lines.
Painted paintPng(const RenderCall& call, QIODevice& out) {
    QtRasterSurface surface(call.width > 0 ? call.width : 630, call.height > 0 ? call.height : 448);
    auto ws = makeWorkspace();
    ws->view.SurfaceWidth = static_cast<std::int16_t>(surface.width());
    ws->view.SurfaceHeight = static_cast<std::int16_t>(surface.height());
    Painted p;
    p.messages = draw(call, *ws, surface);
    if (call.fit) FITVIEW(*ws, surface);
    p.written = out.isWritable() && writePreviewPng(surface.image(), out);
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
    if (call.fit)
        FITVIEW(*ws, surface);
    else
        redraw(*ws, surface);
    p.written = surface.ok() && surface.finish();
    return p;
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

Painted paintScreen(const RenderCall& call, ScreenPicture kind, QIODevice& out) {
    if (kind == ScreenPicture::Png) return paintPng(call, out);
    return paintDocument(call, out,
                         kind == ScreenPicture::Svg ? VectorSurface::Format::Svg
                                                    : VectorSurface::Format::Pdf);
}

// The picture is made in memory, so a file appears whole or not at all, through the one
// routine that replaces files; the name is used as the bytes given.
int writeScreen(const RenderCall& call, ScreenPicture kind) {
    ensureApplication();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const Painted p = paintScreen(call, kind, buffer);
    const std::string path = toStandardOutput(call) ? "-" : call.output;
    if (!p.written) {
        std::cerr << path << ": " << cannotSaveText(path) << '\n';
        return ExitBadCall;
    }
    if (!savePicture(path, buffer.data())) return ExitBadCall;
    return p.messages > 0 ? ExitFailed : ExitConverted;
}

int writeTurn(const RenderCall& call) {
    ensureApplication();
    return writeTurnFrames(call.view, call.output, call.turnAngles,
                           {call.fit, call.width, call.height});
}

PaperOutput paperPng(const PaperRequest& request) {
    CairoPaperSurface surface(CairoPaperSurface::Format::Png, request.dpi);
    return paintPages(request, surface);
}

} // namespace

} // namespace kestrel

extern "C" const kestrel::PictureEntries kestrelPictureEntries = {
    kestrel::writeScreen, kestrel::writeTurn, kestrel::paperPng};
