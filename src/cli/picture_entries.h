// What kestrel-cli render paints with Qt or Cairo lives in a part of the program of its own,
// loaded by the runs that make such pictures: the others (our own PDF and SVG pages, DXF,
// convert, info) start without Qt's and Cairo's thirty-odd libraries.
#pragma once

#include "cli/render_call.h"
#include "cli/render_paper.h"

namespace kestrel {

enum class ScreenPicture { Png, Svg, Pdf };

struct PictureEntries {
    // The preview's own picture written to the call's output; the exit status.
    int (*screen)(const RenderCall& call, ScreenPicture kind);
    // The frames of the call's turn; the exit status.
    int (*turn)(const RenderCall& call);
    // The request's pages as a PNG at its resolution.
    PaperOutput (*paperPng)(const PaperRequest& request);
};

// The part, loaded on the first call; nothing, with the reason on standard error, when it
// cannot be.
const PictureEntries* pictureEntries();

} // namespace kestrel

// The one name the part gives the program.
extern "C" const kestrel::PictureEntries kestrelPictureEntries;
