// kestrel-cli render's printed outputs: paper-size PDF, SVG and PNG pages, and DXF files.
#pragma once

#include "display/paper_page.h"
#include "drawing/workspace.h"
#include "platform/batch_form.h"

#include <optional>
#include <string>

namespace kestrel {

enum class PaperKind { Pdf, Svg, Png, Dxf };

struct PaperRequest {
    BatchOptions view;
    std::string lastRead; // the drawing the preview would show
    bool result = false;
    PaperKind kind = PaperKind::Pdf;
    double dpi = 96; // PNG only
    PaperStyle style;
};

struct PaperOutput {
    int messages = 0;
    std::optional<std::string> bytes; // nothing when the file could not be made
};

// PDF: a page for each input in order, then with result the perspective's page. The others
// hold one page: the drawing shown last, or with result the perspective.
PaperOutput paintPaper(const PaperRequest& request);

// The words and counts the preview shows for a drawing with more elements than the tables.
std::string overflowText(const DrawingTables& t);

} // namespace kestrel
