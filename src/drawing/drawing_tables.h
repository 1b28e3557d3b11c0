// The tables of the drawing read last: elements, header fields, layer states, text styles.
#pragma once

#include "drawing/element_records.h"
#include "drawing/text_strings.h"

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

// Which reader filled the tables: told by the file's first bytes, never by its name.
enum class DrawingFormat : std::uint8_t { Jwc, Jww };

// What FileVariant holds, by name. The field itself stays a number: the readers fill it
// through a std::int16_t& as the upper-case routines always have, and tests set it to 0, 1 and -1.
enum class JwcVariant : std::int16_t {
    NotJwc = -1, // neither a JWC nor a JWW drawing, or a file that could not be read
    Short = 0,   // int16 group scales
    Long = 1,
};

inline constexpr int MaxLines = 10000;
inline constexpr int MaxArcs = 6000;
inline constexpr int MaxTexts = 6000;
inline constexpr int MaxPoints = 3000;
inline constexpr int HeaderLineCount = 121;

struct DrawingTables {
    std::array<LineRecord, MaxLines + 1> LineTable{};    // line table: the drawing's lines
    std::array<ArcRecord, MaxArcs + 1> ArcTable{};       // arc table: arcs and circles
    std::array<TextRecord, MaxTexts + 1> TextTable{};    // text table: where each text stands
    std::array<PointRecord, MaxPoints + 1> PointTable{}; // point table: the drawing's points
    TextStringTable<MaxTexts + 1> TextStrings{};         // text strings: raw Shift-JIS bytes

    // Index of the last used slot (count - 1, -1 empty); zero before the first read.
    int LineLast = 0;
    int ArcLast = 0;
    int TextLast = 0;
    int PointLast = 0;

    std::array<std::string, HeaderLineCount> HeaderLines{}; // header lines: fields by number
    LayerPlane stateA{}; // layer states, first plane: shown, greyed or hidden per layer
    LayerPlane stateB{}; // layer states, second plane
    std::array<TextStyle, 11> TextStyleTable{};                // text styles: pen and size
    std::array<float, 17> GroupScale{};                        // group scales: each group's 1:n
    std::array<std::array<std::uint8_t, 8>, 256> LayerNames{}; // layer names, Shift-JIS
    std::array<std::array<std::uint8_t, 16>, 16> GroupNames{}; // group names, Shift-JIS
    std::array<SettingsEntry, 101> SettingsTable{}; // settings: the entries after the header
    std::array<std::uint8_t, 16> GroupTrailer{};    // the bytes after the states

    // File variant: -1 not a JWC drawing, 0 short (int16 group scales), 1 long; JwcVariant
    // names them.
    std::int16_t FileVariant = 0;
    DrawingFormat Format = DrawingFormat::Jwc;
    std::uint32_t FormatVersion = 0; // the JWW data version (230-700); 0 for JWC
    std::int32_t SourcePaper = -1;   // a JWW drawing's paper code as its file states it
    // Why the last file could not be read, in the user's words (UTF-8); empty otherwise.
    std::string ReadProblem;
    // The overflow flag of the last read, kept so later commands can tell a rejected file.
    bool LastReadOverflow = false;
};

// A counter read from a file may claim more than the table holds; never walk past the last slot.
inline int boundedLast(int last, int capacity) {
    return last < capacity ? last : capacity - 1;
}
inline int lineLast(const DrawingTables& t) {
    return boundedLast(t.LineLast, static_cast<int>(t.LineTable.size()));
}
inline int textLast(const DrawingTables& t) {
    return boundedLast(t.TextLast, static_cast<int>(t.TextTable.size()));
}
inline int pointLast(const DrawingTables& t) {
    return boundedLast(t.PointLast, static_cast<int>(t.PointTable.size()));
}

inline JwcVariant variantOf(const DrawingTables& t) {
    return static_cast<JwcVariant>(t.FileVariant);
}

// Did the last read accept the file (a drawing within the tables' capacity)?
inline bool lastReadAccepted(const DrawingTables& t) {
    return variantOf(t) != JwcVariant::NotJwc && !t.LastReadOverflow;
}

// What ZUMENBYOUGA clears before every read: the four element tables and the strings.
void clearElementTables(DrawingTables& t);

} // namespace kestrel
