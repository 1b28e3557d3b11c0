// kestrel-cli render's printed pages: each drawing read as the window reads it, then paged.
#include "cli/paper_pages.h"

#include "app/drawing_load.h"
#include "app/messages.h"
#include "display/paper_renderer.h"
#include "perspective/conversion.h"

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

// Every page the request asks for, then the document's bytes.
std::optional<std::string> pagesOf(const PaperRequest& r, Workspace& ws, BatchForm& form,
                                   PaperDocument& surface) {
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
        drawResultPage(ws.model, ws.drawing, r.style, surface);
    }
    std::string bytes;
    if (!surface.finish(bytes)) return std::nullopt;
    return bytes;
}

} // namespace

std::string overflowText(const DrawingTables& t) {
    return overflowMessage(t.HeaderLines);
}

PaperOutput paintPages(const PaperRequest& r, PaperDocument& document) {
    auto ws = makeWorkspace();
    BatchForm form(r.view, std::cerr);
    form.registerInputs(ws->FileList);
    PaperOutput out;
    out.bytes = pagesOf(r, *ws, form, document);
    out.messages = form.messageCount();
    return out;
}

} // namespace kestrel
