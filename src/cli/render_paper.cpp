// kestrel-cli render's printed outputs: PDF and SVG pages of our own, PNG pages through the
// pictures part, DXF files.
#include "cli/render_paper.h"

#include "app/drawing_load.h"
#include "app/messages.h"
#include "cli/paper_pages.h"
#include "cli/picture_entries.h"
#include "perspective/conversion.h"
#include "platform/dxf_export.h"
#include "platform/pdf_paper_surface.h"
#include "platform/svg_paper_surface.h"

#include <iostream>

namespace kestrel {

namespace {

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

PaperOutput paintDxf(const PaperRequest& r) {
    auto ws = makeWorkspace();
    BatchForm form(r.view, std::cerr);
    form.registerInputs(ws->FileList);
    PaperOutput out;
    out.bytes = dxfOf(r, *ws, form);
    out.messages = form.messageCount();
    return out;
}

} // namespace

PaperOutput paintPaper(const PaperRequest& r) {
    if (r.kind == PaperKind::Dxf) return paintDxf(r);
    if (r.kind == PaperKind::Pdf) {
        // Our own writer: Cairo's prints and compresses every number at length, ten times
        // slower for the same page (paper_bench).
        PdfPaperSurface surface;
        return paintPages(r, surface);
    }
    if (r.kind == PaperKind::Svg) {
        // Our own writer as well: Cairo's draws every text as glyph outlines, which no reader
        // can select, and takes thirty times as long.
        SvgPaperSurface surface;
        return paintPages(r, surface);
    }
    const PictureEntries* pictures = pictureEntries();
    if (!pictures) return {};
    return pictures->paperPng(r);
}

} // namespace kestrel
