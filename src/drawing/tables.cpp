// Clearing the shared tables before a read and when a result is discarded.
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

void clearResult(ModelTables& m) {
    m.Line3DTable.fill({});
    m.PerspLineTable.fill({});
    m.PerspLineCount = 0;
    m.KeptSegments.clear();
    m.Kept.clear();
    m.KeptFaces.clear();
}

} // namespace kestrel
