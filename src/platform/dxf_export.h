// A drawing or a perspective written as a DXF R2000 file through dxflib, for other CAD programs.
#pragma once

#include "display/paper_page.h"
#include "drawing/workspace.h"

#include <optional>
#include <string>

namespace kestrel {

// Coordinates stay the drawing's own; each element keeps its layer ("2-8"), its pen as an ACI
// colour with the pen's width as line weight, and its line type as a named pattern. Returns
// the file's bytes, or nothing when dxflib could not write them.
std::optional<std::string> drawingDxf(const DrawingTables& t, const PenWidths& widths);
// The perspective's lines, over the paper of the drawing t.
std::optional<std::string> resultDxf(const ModelTables& m, const DrawingTables& t,
                                     const PenWidths& widths);

// The ACI colour that stands for a palette colour of the preview.
int aciOfPalette(int palette);
// The DXF name of a line type 1-9.
std::string dxfLineTypeName(int lineType);

} // namespace kestrel
