// Reading a JWW drawing (Jw_cad for Windows) into the same tables the JWC reader fills.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/jww_header.h"
#include "drawing/jww_table_writer.h"

#include <cstdint>
#include <span>

namespace kestrel {

// The sheet a JWW paper code stands for, in millimetres, landscape.
struct JwwSheet {
    double width = 0, height = 0;
};
JwwSheet jwwSheet(std::uint32_t paper);

// The paper code the tables hold for a JWW paper code (10 m paper is JWC's code 5).
int tablePaperCode(std::uint32_t jwwPaper);

// How deep block references are followed inside one another; deeper ones are left out, and
// so is a reference back to a block being expanded (a cycle).
inline constexpr int MaxBlockDepth = 16;
// Elements and references visited while expanding blocks: beyond this the drawing is too
// large for the tables anyway, and the work stays bounded whatever the file nests.
inline constexpr long MaxExpansionVisits = 1'000'000;

// Reads the bytes of a JWW file. On success FileVariant is 1 (float scales, as a long JWC
// drawing). When the file cannot be read FileVariant is -1 and t.ReadProblem says why; when
// the elements do not fit the tables CountOverflow is 1 and HeaderLines 2-5 hold the counts.
void readJwwBytes(std::span<const std::uint8_t> bytes, DrawingTables& t, std::int16_t& FileVariant,
                  int& CountOverflow);

} // namespace kestrel
