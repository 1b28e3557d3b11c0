// Clearing and appending on the shared tables.
#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

namespace kestrel {

void clearElementTables(DrawingTables& t) {
    t.LineTable.fill({});
    t.ArcTable.fill({});
    t.TextTable.fill({});
    t.PointTable.fill({});
    for (auto& s : t.TextStrings) s.clear();
}

bool appendSegment(ModelTables& m, const Line3DRecord& segment) {
    const int index = m.PerspLineCount + m.Line3DLast + 1;
    if (index < 0 || index >= ResultCapacity) {
        m.Line3DOverflow = true;
        return false;
    }
    m.Line3DLast += 1;
    m.Line3DTable[index] = segment;
    return true;
}

void clearResult(ModelTables& m) {
    m.Line3DTable.fill({});
    m.PerspLineTable.fill({});
    m.PerspLineCount = 0;
    m.KeptSegments.clear();
    m.Kept.clear();
}

} // namespace kestrel
