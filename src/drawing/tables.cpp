// Clearing the shared tables before a read and when a result is discarded.
#include "drawing/drawing_tables.h"
#include "drawing/model_tables.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace kestrel {

namespace {

// One block clear per table: the records are plain values whose defaults are all zero bytes, and
// a record-by-record loop costs far more than the read that follows it in instrumented builds.
template <class Record, std::size_t N> void zeroTable(std::array<Record, N>& table) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(table.data()), 0, sizeof table);
}

} // namespace

void clearElementTables(DrawingTables& t) {
    zeroTable(t.LineTable);
    zeroTable(t.ArcTable);
    zeroTable(t.TextTable);
    zeroTable(t.PointTable);
    t.TextStrings.clear();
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
