// Finding and checking the two boundary lines of one elevation layer pair.
#include "model/reference_search.h"

#include "model/builder_support.h"

#include <utility>

namespace kestrel {
namespace {

constexpr int RightSide = 0;
constexpr int LeftSide = 1;

// One pen-3 line met on a side's layer. Returns false when it fails the side (a second
// line, or a horizontal one): the search must then stop at this line.
bool takeBoundaryLine(ModelTables& m, LineRecord& line, std::array<float, 4>& side,
                      ConversionFailure failure) {
    if (side[lowX] == -1) {
        side[rise] = line.y2 - line.y1;
    } else {
        m.ConversionStatus = failure; // the first line's values stay in the row
    }
    if (side[rise] == 0) m.ConversionStatus = failure;
    if (m.ConversionStatus != ConversionFailure::None) return false;
    // Turned upward in the table itself, so the face builder sees it as recorded here.
    if (side[rise] < 0) {
        std::swap(line.x1, line.x2);
        std::swap(line.y1, line.y2);
    }
    side[rise] = line.y2 - line.y1;
    side[lowX] = line.x1;
    side[lowY] = line.y1;
    side[run] = line.x2 - line.x1;
    return true;
}

} // namespace

void DATAKENSAKU(ModelTables& m, DrawingTables& t, int leftCode, int pair) {
    if (pair < 0 || pair >= static_cast<int>(m.ReferenceTable.size())) return;
    auto& row = m.ReferenceTable[pair];
    const int last = model::lineLast(t);
    for (int i = 0; i <= last; ++i) {
        LineRecord& line = t.LineTable[i];
        if (line.pen != 3) continue;
        if (line.layer == leftCode + 8) {
            if (!takeBoundaryLine(m, line, row[RightSide], ConversionFailure::RightBoundary))
                return;
        } else if (line.layer == leftCode) {
            if (!takeBoundaryLine(m, line, row[LeftSide], ConversionFailure::LeftBoundary)) return;
        }
    }
}

} // namespace kestrel
