// Small shared pieces of the display (module BUHIN): display names and the rubber-band box.
#pragma once

#include "platform/surface.h"

#include <string>
#include <string_view>

namespace kestrel {

// SPLITNAME, "split name": the file name part of a path.
// The part of a path after its last "/", walked by UTF-8 characters; empty without any "/".
std::string SPLITNAME(std::string_view path);

// XORBOX, "XOR box": the rubber-band rectangle of the zoom drag.
// Outline (ax, ay)-(lx, ly), then (ax, ay)-(cx, cy), both in XOR colour 8.
void XORBOX(Surface& s, float ax, float ay, float cx, float cy, float lx, float ly);

} // namespace kestrel
