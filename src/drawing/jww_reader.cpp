// Reading a JWW drawing: header and object stream into the drawing tables, blocks expanded.
#include "drawing/jww_reader.h"

#include "drawing/jwc_format.h"
#include "drawing/jww_objects.h"
#include "drawing/jww_table_writer.h"
#include "messages/catalogue.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace kestrel {

namespace {

using jww_detail::fitsFloat;

// Layer states: written to and editable show in colour, display-only greyed, hidden not at
// all, through the two planes the display adds up.
void writeLayerStates(DrawingTables& t, const JwwHeader& h) {
    // State 0 gives the planes 0 and 0, state 1 gives 1 and 0, and state 2 or anything above it
    // gives 1 and 1, so their sum is the state capped at 2.
    const auto planes = [](std::uint32_t state, std::uint8_t& a, std::uint8_t& b) {
        a = state >= 1 ? 1 : 0;
        b = state >= 2 ? 1 : 0;
    };
    for (int g = 0; g < 16; ++g) {
        // Column 0 of each row holds the group's own state, which is why layer l lands in column l
        // + 1.
        planes(h.groups[g].state, t.stateA[g][0], t.stateB[g][0]);
        for (int l = 0; l < 16; ++l)
            planes(h.groups[g].layerStates[l], t.stateA[g][l + 1], t.stateB[g][l + 1]);
    }
    t.GroupTrailer.fill(0);
}

// Tenths of a millimetre in one byte: 2.5 becomes 25, while anything above 25.5 stays at 255 and
// negatives become 0. A NaN would pass through the clamp into an undefined cast, so callers test
// for finite values first.
std::uint8_t styleAttribute(double millimetres) {
    return static_cast<std::uint8_t>(std::clamp(std::round(millimetres * 10), 0.0, 255.0));
}

void writeTextStyles(DrawingTables& t, const JwwHeader& h) {
    t.TextStyleTable[0] = {};
    for (int s = 1; s <= 10; ++s) {
        const JwwTextStyle& js = h.textStyles[s - 1];
        // One non-finite measure zeroes all three sizes, but the style keeps its colour.
        const bool fine =
            std::isfinite(js.width) && std::isfinite(js.height) && std::isfinite(js.spacing);
        TextStyle& ts = t.TextStyleTable[s];
        // The 32-bit colour is capped before it is narrowed; otherwise 65537 would wrap round to
        // colour 1.
        ts.attr1 =
            tablePen(static_cast<std::uint16_t>(std::min<std::uint32_t>(js.colour, 0xFFFF)), h);
        ts.attr2 = fine ? styleAttribute(js.width) : 0;
        ts.attr3 = fine ? styleAttribute(js.height) : 0;
        ts.attr4 = fine ? styleAttribute(js.spacing) : 0;
    }
}

// Names cut to the tables' widths, never inside a double-byte character.
template <std::size_t N> void copyName(const std::string& name, std::array<std::uint8_t, N>& out) {
    // Clearing first pads short names with zeros. A name that fills all N bytes has no terminator,
    // so readers must stop at the width.
    out.fill(0);
    std::size_t i = 0;
    while (i < name.size()) {
        // A lead byte that ends the name has no partner and is copied as a single byte.
        const std::size_t width =
            isSjisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1;
        if (i + width > N) break;
        for (std::size_t k = 0; k < width; ++k) out[i + k] = static_cast<std::uint8_t>(name[i + k]);
        i += width;
    }
}

// Six decimals come out of to_string, then trailing zeros and a bare point are dropped: 420 goes
// from "420.000000" through "420." to "420". The point stops the trimming before it reaches the
// zeros of the whole part.
std::string formatNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void writeHeader(DrawingTables& t, const JwwHeader& h) {
    for (int g = 0; g < 16; ++g) {
        const double scale = h.groups[g].scale;
        t.GroupScale[g] = fitsFloat(scale) ? static_cast<float>(scale) : 0;
    }
    writeLayerStates(t, h);
    writeTextStyles(t, h);
    for (int i = 0; i < 256; ++i) copyName(h.layerNames[i], t.LayerNames[i]);
    for (int g = 0; g < 16; ++g) copyName(h.groupNames[g], t.GroupNames[g]);
    // Every line is emptied here, so writeCounts has to run after this function or its four fields
    // would be lost.
    for (auto& line : t.HeaderLines) line.clear();
    t.HeaderLines[0] = std::string(JwwSignature);
    t.HeaderLines[jwc::PaperCodeField] = std::to_string(tablePaperCode(h.paper));
    t.HeaderLines[jwc::SheetWidthField] = formatNumber(jwwSheet(h.paper).width);
}

void writeCounts(DrawingTables& t, const JwwCounts& c) {
    t.HeaderLines[jwc::LineCountField] = std::to_string(c.lines);
    t.HeaderLines[jwc::ArcCountField] = std::to_string(c.arcs);
    t.HeaderLines[jwc::TextCountField] = std::to_string(c.texts);
    t.HeaderLines[jwc::PointCountField] = std::to_string(c.points);
}

const char* streamProblemWords(JwwStreamProblem problem) {
    switch (problem) {
    case JwwStreamProblem::Truncated:
        return reader_text::Truncated;
    case JwwStreamProblem::UnknownClass:
        return reader_text::UnknownClass;
    case JwwStreamProblem::BadReference:
        return reader_text::BadReference;
    case JwwStreamProblem::WrongKind:
        return reader_text::WrongKind;
    case JwwStreamProblem::LayerOutOfRange:
        return reader_text::LayerOutOfRange;
    case JwwStreamProblem::None:
        break;
    }
    return nullptr;
}

std::string streamProblemText(const JwwStreamResult& r) {
    const char* words = streamProblemWords(r.problem);
    return words ? words + reader_text::at(r.offset) : std::string();
}

// NotJww must be dealt with before this call, since every status except UnknownVersion is worded
// as a truncated header.
std::string headerProblemText(JwwHeaderStatus status, std::uint32_t version) {
    if (status == JwwHeaderStatus::UnknownVersion) return reader_text::unknownVersion(version);
    return reader_text::HeaderTruncated;
}

bool refuse(DrawingTables& t, std::int16_t& FileVariant, std::string problem) {
    FileVariant = -1;
    t.ReadProblem = std::move(problem);
    return false;
}

} // namespace

JwwSheet jwwSheet(std::uint32_t paper) {
    static constexpr JwwSheet ASeries[] = {
        {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    static constexpr JwwSheet Large[] = {{1682, 1189},   {2378, 1682},  {3364, 2378},
                                         {4756, 3364},   {10000, 7071}, {50000, 35355},
                                         {100000, 70711}};
    // Codes 5 to 7 and those above 14 match neither table and fall through to the last return.
    // Code 8 is the first entry of Large, so 12 picks 10000 by 7071.
    if (paper <= 4) return ASeries[paper];
    if (paper >= 8 && paper <= 14) return Large[paper - 8];
    return ASeries[3]; // an unknown paper is placed like A3
}

int tablePaperCode(std::uint32_t jwwPaper) {
    // Both 12 and 5 come out as 5, so the file's own code can't be recovered from the result;
    // SourcePaper keeps it separately.
    if (jwwPaper == 12) return 5;
    return jwwPaper <= 0x7FFFFFFF ? static_cast<int>(jwwPaper) : -1;
}

void readJwwBytes(std::span<const std::uint8_t> bytes, DrawingTables& t, std::int16_t& FileVariant,
                  int& CountOverflow) {
    JwwArchive in(bytes);
    auto header = std::make_unique<JwwHeader>();
    const JwwHeaderStatus status = readJwwHeader(in, *header);
    // Format and version are stored before the status is checked, so a refused file still reports
    // them.
    t.Format = DrawingFormat::Jww;
    t.FormatVersion = header->version;
    // A file that is not JWW gets the -1 without a problem text, unlike the refusals below.
    if (status == JwwHeaderStatus::NotJww) return void(FileVariant = -1);
    if (status != JwwHeaderStatus::Ok)
        return void(refuse(t, FileVariant, headerProblemText(status, header->version)));
    JwwObjects objects;
    JwwTableWriter writer(t, *header);
    const JwwStreamResult stream = readJwwObjects(in, header->version, objects, &writer);
    if (stream.problem != JwwStreamProblem::None) {
        // Top-level entities go into the tables while the stream is being read, so a failure
        // halfway leaves rows behind that must be removed.
        writer.clearWritten();
        return void(refuse(t, FileVariant, streamProblemText(stream)));
    }
    t.SourcePaper = static_cast<std::int32_t>(std::min<std::uint32_t>(header->paper, 0x7FFFFFFF));
    writeHeader(t, *header);
    // Expansion waits until the stream has been read to its end, because the block definitions it
    // draws on are collected in objects along the way.
    writer.expandReferences(objects);
    const JwwCounts& c = writer.counts();
    writeCounts(t, c);
    // Set ahead of the limit check: an oversized drawing still counts as read, keeping its header
    // and count lines while its element tables are emptied.
    FileVariant = 1;
    if (c.over() || writer.budgetExceeded()) {
        clearElementTables(t);
        CountOverflow = 1;
        return;
    }
    // These are last indexes, not counts: three lines give 2, and an empty table gives -1.
    t.LineLast = static_cast<int>(c.lines) - 1;
    t.ArcLast = static_cast<int>(c.arcs) - 1;
    t.TextLast = static_cast<int>(c.texts) - 1;
    t.PointLast = static_cast<int>(c.points) - 1;
}

} // namespace kestrel
