// Reading a drawing of either format: the first bytes of the file decide JWC or JWW.
#pragma once

#include "drawing/drawing_tables.h"

#include <cstdint>
#include <span>
#include <string>

namespace kestrel {

// Fills the tables as READFIRST does for a JWC drawing and readJwwBytes for a JWW one, and
// records which format it was. A file that is neither is "not a JWC drawing" (FileVariant -1).
void READDRAWING(const std::string& path, DrawingTables& t, std::int16_t& FileVariant,
                 int& CountOverflow);

// The same over bytes already in memory.
void readDrawingBytes(std::span<const std::uint8_t> bytes, DrawingTables& t,
                      std::int16_t& FileVariant, int& CountOverflow);

// Does the file at path begin with the JWW signature? False when it cannot be read.
bool isJwwFile(const std::string& path);

} // namespace kestrel
