// Reading a JWC drawing into the drawing tables (module j_data).
#pragma once

#include "drawing/byte_reader.h"
#include "drawing/drawing_tables.h"

#include <cstdint>
#include <span>
#include <string>

namespace kestrel {

// READFIRST, "read first": reads a JWC drawing whole into the drawing tables.
// FileVariant receives -1 (not a JWC drawing), 0 or 1. CountOverflow is set to 1 when an
// element count exceeds its capacity and never set back; the caller passes it cleared.
void READFIRST(const std::string& path, DrawingTables& t, std::int16_t& FileVariant,
               int& CountOverflow);

// The same over bytes already in memory (the file wrapper above and the fuzzer use it).
void readJwcBytes(std::span<const std::uint8_t> bytes, DrawingTables& t, std::int16_t& FileVariant,
                  int& CountOverflow);

// READJWHED2, "read Jw header 2": splits a header block into its numbered text fields.
// Splits the next 200-byte header block into fields first..last of HeaderLines.
void READJWHED2(ByteReader& in, DrawingTables& t, int first, int last);

// READJWDATA, "read Jw data": the element records and the names after the header.
// Everything from offset 800 of the file: settings, styles, scales, layers, elements, names.
// False when the file ends early or a text length is not positive; what was read stays.
bool READJWDATA(std::span<const std::uint8_t> file, DrawingTables& t, std::int16_t FileVariant,
                int n2, int n3, int n4, int n5);

} // namespace kestrel
