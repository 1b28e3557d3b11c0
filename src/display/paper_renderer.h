// Drawings and perspectives drawn as printed pages: true scale, pen widths, dashes, real text.
#pragma once

#include "display/paper_page.h"
#include "drawing/workspace.h"
#include "platform/paper_surface.h"

#include <string_view>

namespace kestrel {

// The drawing's own page: its elements on the layers the preview shows, greyed layers in grey.
void drawDrawingPage(const DrawingTables& t, const PaperStyle& style, PaperSurface& s);
// The perspective's page, on the paper of the drawing t (the one the preview shows it over).
void drawResultPage(const ModelTables& m, const DrawingTables& t, const PaperStyle& style,
                    PaperSurface& s);
// An A4 page carrying a message, for a drawing that could not be drawn; lines end in '\n'.
void drawMessagePage(std::string_view utf8, PaperSurface& s);

} // namespace kestrel
