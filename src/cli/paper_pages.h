// The pages kestrel-cli render prints, on whichever document makes them.
#pragma once

#include "cli/render_paper.h"
#include "platform/paper_surface.h"

namespace kestrel {

// Reads the drawings as the window reads them and draws the pages the request asks for, then
// ends the document; its messages are counted.
PaperOutput paintPages(const PaperRequest& request, PaperDocument& document);

} // namespace kestrel
