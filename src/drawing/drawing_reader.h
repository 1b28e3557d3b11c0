// Reading a drawing of either format: the first bytes of the file decide JWC or JWW.
#pragma once

#include "drawing/drawing_tables.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kestrel {

// READDRAWING, "read drawing": READFIRST for either format.
// Fills the tables as READFIRST does for a JWC drawing and readJwwBytes for a JWW one, and
// records which format it was. A file that is neither is "not a JWC drawing" (FileVariant -1).
void READDRAWING(const std::string& path, DrawingTables& t, std::int16_t& FileVariant,
                 int& CountOverflow);

// The same over bytes already in memory.
void readDrawingBytes(std::span<const std::uint8_t> bytes, DrawingTables& t,
                      std::int16_t& FileVariant, int& CountOverflow);

// A drawing read on tables of its own and drawn nowhere: what a conversion, a live view or a
// tool starts from. The tables are far too large for a stack, hence the pointer (never null).
struct Drawing {
    std::unique_ptr<DrawingTables> tables = std::make_unique<DrawingTables>();

    JwcVariant variant() const { return variantOf(*tables); }
    bool overflow() const { return tables->LastReadOverflow; }
    bool accepted() const { return lastReadAccepted(*tables); }
};

// Reads a drawing of either format from its bytes. A refused file still gives a Drawing:
// variant() NotJwc (ReadProblem says why, for JWW) or overflow() with the header's counts.
Drawing readDrawing(std::span<const std::uint8_t> bytes);

// The read of ZUMENBYOUGA without its display: the element tables cleared, the file read into
// them and its overflow kept in LastReadOverflow.
void loadDrawing(const std::string& path, DrawingTables& t);

// Does the file at path begin with the JWW signature? False when it cannot be read.
bool isJwwFile(const std::string& path);

} // namespace kestrel
