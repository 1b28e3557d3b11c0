// kestrel-cli render's printed outputs: each drawing read as the window reads it, then paged.
#include "cli/render_paper.h"

#include "app/drawing_load.h"
#include "app/messages.h"
#include "display/paper_renderer.h"
#include "perspective/conversion.h"
#include "platform/cairo_paper_surface.h"
#include "platform/dxf_export.h"
#include "platform/pdf_paper_surface.h"
#include "platform/svg_paper_surface.h"

#include <iostream>

namespace kestrel {

namespace {

// A drawing the reader refused gets its message as the window would show it, and a page
// saying so; anything else its own page, with a word on standard error when the paper could
// not be printed as it is.
void drawingPage(const Workspace& ws, BatchForm& form, const std::string& path,
                 const PaperStyle& style, PaperSurface& s) {
    const DrawingTables& t = ws.drawing;
    if (variantOf(t) == JwcVariant::NotJwc || t.LastReadOverflow) {
        const std::string text = variantOf(t) == JwcVariant::NotJwc ? NotJwcText : overflowText(t);
        form.message(ErrorCaption, text, Buttons::Ok);
        return drawMessagePage(path + "\n" + text, s);
    }
    const std::string_view note = paperNoteText(paperPageOf(t).note);
    if (!note.empty()) std::cerr << path << ": " << WarningCaption << ": " << note << '\n';
    drawDrawingPage(t, style, s);
}

void resultPage(const Workspace& ws, const PaperStyle& style, PaperSurface& s) {
    drawResultPage(ws.model, ws.drawing, style, s);
}

std::optional<std::string> dxfOf(const PaperRequest& r, Workspace& ws, BatchForm& form) {
    if (r.result) {
        BUTTON10_ON(ws, form);
        return resultDxf(ws.model, ws.drawing, r.style.penWidths);
    }
    ZUMENBYOUGA(ws, form, r.lastRead);
    const DrawingTables& t = ws.drawing;
    if (variantOf(t) == JwcVariant::NotJwc || t.LastReadOverflow) {
        form.message(ErrorCaption,
                     variantOf(t) == JwcVariant::NotJwc ? NotJwcText : overflowText(t),
                     Buttons::Ok);
        return std::nullopt;
    }
    return drawingDxf(t, r.style.penWidths);
}

} // namespace

std::string overflowText(const DrawingTables& t) {
    return overflowMessage(t.HeaderLines);
}

// Every page the request asks for, then the document's bytes; the PDF writer and Cairo's
// surfaces end their documents alike.
template <class Surface>
std::optional<std::string> pagesOf(const PaperRequest& r, Workspace& ws, BatchForm& form,
                                   Surface& surface) {
    if (r.kind == PaperKind::Pdf) {
        for (const std::string& path : r.view.inputs) {
            ZUMENBYOUGA(ws, form, path);
            drawingPage(ws, form, path, r.style, surface);
        }
    } else if (!r.result) {
        ZUMENBYOUGA(ws, form, r.lastRead);
        drawingPage(ws, form, r.lastRead, r.style, surface);
    }
    if (r.result) {
        BUTTON10_ON(ws, form);
        resultPage(ws, r.style, surface);
    }
    std::string bytes;
    if (!surface.finish(bytes)) return std::nullopt;
    return bytes;
}

PaperOutput paintPaper(const PaperRequest& r) {
    auto ws = makeWorkspace();
    BatchForm form(r.view, std::cerr);
    form.registerInputs(ws->FileList);
    PaperOutput out;
    if (r.kind == PaperKind::Dxf) {
        out.bytes = dxfOf(r, *ws, form);
    } else if (r.kind == PaperKind::Pdf) {
        // Our own writer: Cairo's prints and compresses every number at length, ten times
        // slower for the same page (paper_bench).
        PdfPaperSurface surface;
        out.bytes = pagesOf(r, *ws, form, surface);
    } else if (r.kind == PaperKind::Svg) {
        // Our own writer as well: Cairo's draws every text as glyph outlines, which no reader
        // can select, and takes thirty times as long.
        SvgPaperSurface surface;
        out.bytes = pagesOf(r, *ws, form, surface);
    } else {
        CairoPaperSurface surface(CairoPaperSurface::Format::Png, r.dpi);
        out.bytes = pagesOf(r, *ws, form, surface);
    }
    out.messages = form.messageCount();
    return out;
}

} // namespace kestrel
