// kestrel-cli info --json: the tables of a drawing read, as one JSON object.
#pragma once

#include "drawing/drawing_tables.h"

#include <ostream>

namespace kestrel {

// The version a drawing's format states: JWW's data version, or a JWC drawing's variant.
long formatVersion(const DrawingTables& t);
const char* formatName(const DrawingTables& t);
// The paper code as the file states it.
long paperCode(const DrawingTables& t);

void printDrawingJson(std::ostream& out, const DrawingTables& t);

} // namespace kestrel
