// libFuzzer target: any bytes through the JWC reader and then the conversion with hidden lines
// removed, which must neither crash, hang nor read outside, whatever faces the lines make.
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>

namespace {

// One workspace for the whole run: its tables are far too large to make per input, and the
// conversion must cope with whatever an earlier input left in them.
kestrel::Workspace& workspace() {
    static const auto ws = kestrel::makeWorkspace();
    return *ws;
}

kestrel::BatchOptions removing() {
    kestrel::BatchOptions o;
    o.hiddenLines = kestrel::HiddenLines::remove;
    o.inputs = {"fuzz.jwc"};
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrel::Workspace& ws = workspace();
    int overflow = 0;
    kestrel::readJwcBytes({data, size}, ws.drawing, ws.drawing.FileVariant, overflow);
    ws.drawing.LastReadOverflow = overflow;
    std::ostringstream messages;
    kestrel::BatchForm form(removing(), messages);
    kestrel::ModelTables& m = ws.model;
    m.PerspLineCount = 0;
    m.Line3DLast = -1;
    m.KeptSegments.clear();
    m.Kept.clear();
    m.KeptFaces.clear();
    kestrel::convertDrawing(ws, form, 0);
    if (m.PerspLineCount < 0 || m.PerspLineCount > kestrel::ResultCapacity) __builtin_trap();
    return 0;
}
