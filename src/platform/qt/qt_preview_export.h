// Exporting what the preview shows from the window: paper PDF or SVG pages, the preview's PNG
// picture, or a DXF file, each written whole through the one file-replacing routine.
#pragma once

#include "drawing/workspace.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QWidget;

namespace kestrel {

class FormDialogs;

enum class PreviewExportKind { Pdf, Svg, Png, Dxf };

// The kind a file name asks for by its extension, in any case; nothing for any other name.
std::optional<PreviewExportKind> previewExportKindOf(const QString& path);

struct PreviewExportBytes {
    std::optional<std::string> bytes;
    std::string problem; // why there are none, in the words of the window's messages
};

// What the preview shows (the perspective while it is shown, else the drawing read last), as
// the command line renders it by default: PDF and SVG on the drawing's paper, PNG the preview's
// own picture at width x height, DXF in the drawing's coordinates.
PreviewExportBytes previewExportBytes(const Workspace& ws, PreviewExportKind kind, int width,
                                      int height);

// The save dialog's choices, PDF first, and the kind each stands for.
const QStringList& previewExportFilters();

// The export command of the preview's menu: asks for a file, then writes it. shownPath is the
// drawing the preview shows (TEXT1), kind the filter chosen last, kept for the next time.
void exportPreview(const Workspace& ws, int width, int height, const std::string& shownPath,
                   FormDialogs& dialogs, QWidget* parent, QString& kind);

} // namespace kestrel
