// The JWC drawing of the perspective result: the source's header and settings sections around
// the result lines, composed in memory; platform/file_replace puts it in place.
#pragma once

#include "drawing/element_records.h"

#include "drawing/jwc_format.h"
#include "drawing/perspective.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrel {

using jwc::elementStart;
using jwc::layerStatesStart;
inline constexpr int NamesBlockSize = static_cast<int>(jwc::NamesBlockSize);

// What the writer takes over from the source drawing, all raw bytes.
struct JwcSource {
    std::int16_t variant = 1;
    std::string identification;           // bytes 0-39: identification and variant text
    std::array<std::string, 34> fields{}; // fields 6-33 of header block A, by field number
    std::string blockB;                   // bytes 400-599
    std::string restOfBlockC;             // bytes 619-799
    std::string settings;                 // bytes 800 to S - 1: settings, text styles, group scales
};

enum class SourceStatus { Ok, CannotOpen, NotJwc, TooShort };

// Takes the sections from a source drawing's first bytes (at least S of them).
SourceStatus parseJwcSource(std::span<const std::uint8_t> bytes, JwcSource& source);
// The same from a file; the file is read whole before this returns, and closed.
SourceStatus readJwcSource(const std::string& path, JwcSource& source);

// The four view-parameter texts as stored (Shift-JIS), EDIT1 to EDIT4.
using ViewTexts = std::array<std::string, 4>;

// The complete output file: D + 22 n + 2304 bytes.
std::vector<std::uint8_t> composeJwc(const JwcSource& source, const ViewTexts& view,
                                     std::span<const LineRecord> lines);
// The same for a Perspective value: the file of the save command, without a form.
std::vector<std::uint8_t> writeJwc(const Perspective& perspective, const JwcSource& source,
                                   const ViewTexts& view);

} // namespace kestrel
