// The model segments of the current run, their perspective lines and the conversion's globals.
#pragma once

#include "drawing/element_records.h"
#include "model/face.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestrel {

// Slots 0-20,000 serve every drawing of one execute run, the horizon line included.
inline constexpr int ResultCapacity = 20001;

// What stopped the current drawing's conversion, or None while nothing has. The numbers
// are the ones the conversion has always used, so a value shown as a number means the same.
enum class ConversionFailure : std::int16_t {
    None = -1,
    NoDrawingData = 0,
    OriginPoints = 1, // wrong or missing
    RightBoundary = 2,
    LeftBoundary = 3,
};

// ReferenceTable items of one side of a layer pair.
enum ReferenceItem { lowX = 0, lowY = 1, rise = 2, run = 3 };

// What re-projecting one converted drawing of the run needs, so that a new view of the same
// model takes no new reading of the drawings.
struct KeptDrawing {
    int k = 0;                        // list position; its lines go to layer k + 1
    float scale = 1;                  // real millimetres per drawing unit
    float originX = 0;                // RightOriginX
    float originY = 0;                // OriginY
    float sheetWidth = 0;             // header field 32, the horizon line's length
    int first = 0, count = 0;         // its model segments in KeptSegments
    int firstFace = 0, faceCount = 0; // its faces in KeptFaces
};

struct ModelTables {
    std::array<Line3DRecord, ResultCapacity> Line3DTable{}; // 3-D line table: model segments
    int Line3DLast = 0; // relative to PerspLineCount; -1 before the drawing's first segment
    std::array<LineRecord, ResultCapacity> PerspLineTable{}; // perspective lines: the result
    int PerspLineCount = 0;                                  // result lines so far in the run
    // Set when a builder had no slot left for a segment; the drawing then contributes nothing.
    bool Line3DOverflow = false;

    // [pair][side][item]; side 0 the right-side elevation's boundary line, side 1 the left's.
    std::array<std::array<std::array<float, 4>, 2>, 64> ReferenceTable{};
    std::array<float, 88> PairAngleTable{}; // pair angles: each pair's turn, radians
    float RightOriginX = 0; // right origin: the 2-8 point's x, the eye's vertical line
    float LeftOriginX = 0;  // left origin: the 2-0 point's x
    float OriginY = 0;      // origin height: both points' y, the ground line
    ConversionFailure ConversionStatus = ConversionFailure::NoDrawingData; // conversion status

    // The model segments and placing of every drawing projected in the last execute run.
    std::vector<Line3DRecord> KeptSegments;
    std::vector<KeptDrawing> Kept;
    std::vector<model::Face> KeptFaces;
};

// Appends one model segment after the current drawing's last one. Returns false, writing
// nothing and setting Line3DOverflow, when the run's slots are used up. Inline: the builders
// call it for every segment, and the segment is then built in its slot, not copied there.
inline bool appendSegment(ModelTables& m, const Line3DRecord& segment) {
    const int index = m.PerspLineCount + m.Line3DLast + 1;
    if (index < 0 || index >= ResultCapacity) {
        m.Line3DOverflow = true;
        return false;
    }
    m.Line3DLast += 1;
    m.Line3DTable[static_cast<std::size_t>(index)] = segment;
    return true;
}

// Both result tables to zeros and PerspLineCount to 0: a removal discards the result.
void clearResult(ModelTables& m);

} // namespace kestrel
