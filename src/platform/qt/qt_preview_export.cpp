// The window's export of the preview: the file's bytes made as the command line makes them,
// the name from a save dialog used as the bytes the system gave, the file replaced whole.
#include "platform/qt/qt_preview_export.h"

#include "app/main_form_commands.h"
#include "app/messages.h"
#include "display/display_pipeline.h"
#include "display/paper_renderer.h"
#include "platform/dxf_export.h"
#include "platform/file_replace.h"
#include "platform/pdf_paper_surface.h"
#include "platform/qt/qt_form_dialogs.h"
#include "platform/qt/qt_path_bytes.h"
#include "platform/qt/qt_preview_png.h"
#include "platform/qt/qt_raster_surface.h"
#include "platform/svg_paper_surface.h"

#include <QBuffer>
#include <array>
#include <memory>

namespace kestrel {

namespace {

constexpr const char* DialogTitle = window_text::ExportTitle;
constexpr const char* NoteCaption = WarningCaption;
constexpr const char* NothingShown = window_text::NothingToExport;

struct KindName {
    PreviewExportKind kind;
    const char* extension;
    const char* filter;
};

constexpr std::array<KindName, 4> Kinds = {{{PreviewExportKind::Pdf, "pdf", "PDF (*.pdf)"},
                                            {PreviewExportKind::Svg, "svg", "SVG (*.svg)"},
                                            {PreviewExportKind::Png, "png", "PNG (*.png)"},
                                            {PreviewExportKind::Dxf, "dxf", "DXF (*.dxf)"}}};

const KindName& kindOfFilter(const QString& filter) {
    for (const KindName& k : Kinds)
        if (filter == QString::fromUtf8(k.filter)) return k;
    return Kinds[0];
}

bool resultShown(const Workspace& ws) {
    return ws.view.ResultShown == 1;
}

// A drawing the reader refused is shown as its message; only the preview's picture has it.
std::string refusal(const Workspace& ws) {
    const DrawingTables& t = ws.drawing;
    if (resultShown(ws)) return {};
    if (variantOf(t) == JwcVariant::NotJwc)
        return t.ReadProblem.empty() ? NotJwcText : t.ReadProblem;
    if (t.LastReadOverflow) return overflowMessage(t.HeaderLines);
    return {};
}

// The preview drawn again on a surface of its own size, so that a zoom box being dragged
// stays out of the picture.
std::optional<std::string> previewPng(const Workspace& ws, int width, int height) {
    auto copy = std::make_unique<Workspace>(ws);
    QtRasterSurface surface(width, height);
    const bool overflow = !resultShown(*copy) && copy->drawing.LastReadOverflow;
    DISPGRAPH(*copy, surface, copy->drawing.FileVariant, overflow);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writePreviewPng(surface.image(), buffer)) return std::nullopt;
    return buffer.data().toStdString();
}

// PDF and SVG pages through the same writers as the command line's.
template <class PaperWriter> std::optional<std::string> paperBytes(const Workspace& ws) {
    PaperWriter surface;
    const PaperStyle style;
    if (resultShown(ws))
        drawResultPage(ws.model, ws.drawing, style, surface);
    else
        drawDrawingPage(ws.drawing, style, surface);
    std::string bytes;
    if (!surface.finish(bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> dxfBytes(const Workspace& ws) {
    const PenWidths widths = PaperStyle{}.penWidths;
    return resultShown(ws) ? resultDxf(ws.model, ws.drawing, widths)
                           : drawingDxf(ws.drawing, widths);
}

// The path without the extension of its file name.
std::string withoutExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// The drawing's name with the kind's extension; the perspective's as the save command names it.
std::string proposedName(const Workspace& ws, const std::string& shownPath, const KindName& kind) {
    const std::string base = resultShown(ws)
                                 ? withoutExtension(proposedPerspectiveName(ws.FileList[0][0]))
                                 : withoutExtension(shownPath);
    return base + "." + kind.extension;
}

void say(FormDialogs& dialogs, QWidget* parent, const char* caption, const std::string& text) {
    dialogs.message(parent, QString::fromUtf8(caption), QString::fromStdString(text), Buttons::Ok);
}

} // namespace

std::optional<PreviewExportKind> previewExportKindOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || path.indexOf(QLatin1Char('/'), dot) >= 0) return std::nullopt;
    const QString extension = path.mid(dot + 1).toLower();
    for (const KindName& k : Kinds)
        if (extension == QLatin1String(k.extension)) return k.kind;
    return std::nullopt;
}

PreviewExportBytes previewExportBytes(const Workspace& ws, PreviewExportKind kind, int width,
                                      int height) {
    if (kind == PreviewExportKind::Png) return {previewPng(ws, width, height), {}};
    if (std::string why = refusal(ws); !why.empty()) return {std::nullopt, why};
    if (kind == PreviewExportKind::Dxf) return {dxfBytes(ws), {}};
    if (kind == PreviewExportKind::Svg) return {paperBytes<SvgPaperSurface>(ws), {}};
    return {paperBytes<PdfPaperSurface>(ws), {}};
}

const QStringList& previewExportFilters() {
    static const QStringList filters = [] {
        QStringList f;
        for (const KindName& k : Kinds) f << QString::fromUtf8(k.filter);
        return f;
    }();
    return filters;
}

void exportPreview(const Workspace& ws, int width, int height, const std::string& shownPath,
                   FormDialogs& dialogs, QWidget* parent, QString& kind) {
    if (!resultShown(ws) && shownPath.empty())
        return say(dialogs, parent, ErrorCaption, NothingShown);
    if (!previewExportFilters().contains(kind)) kind = previewExportFilters().front();
    const std::string offered = proposedName(ws, shownPath, kindOfFilter(kind));
    const auto chosen =
        dialogs.saveFileOfKind(parent, QString::fromUtf8(DialogTitle), pathForDialog(offered),
                               previewExportFilters(), kind);
    if (!chosen) return;
    QString target = *chosen;
    auto exportKind = previewExportKindOf(target);
    if (!exportKind) {
        // A name typed without one of the four extensions gets the chosen kind's.
        target += QLatin1Char('.') + QLatin1String(kindOfFilter(kind).extension);
        exportKind = kindOfFilter(kind).kind;
    }
    const std::string shown = target.toStdString();
    const PreviewExportBytes out = previewExportBytes(ws, *exportKind, width, height);
    if (!out.bytes)
        return say(dialogs, parent, ErrorCaption,
                   out.problem.empty() ? cannotSaveText(shown) : out.problem);
    // The name goes to the system as bytes: the offered ones where the dialog kept them.
    if (const SaveResult saved = replaceFileWhole(pathFromDialog(target, offered), *out.bytes);
        !saved)
        return say(dialogs, parent, ErrorCaption, saveFailureMessage(saved, shown));
    const bool paper =
        *exportKind == PreviewExportKind::Pdf || *exportKind == PreviewExportKind::Svg;
    if (const std::string_view note = paperNoteText(paperPageOf(ws.drawing).note);
        paper && !note.empty())
        say(dialogs, parent, NoteCaption, std::string(note));
}

} // namespace kestrel
