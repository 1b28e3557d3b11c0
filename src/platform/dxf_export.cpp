// DXF R2000 through dxflib: tables for layers and line types, then lines, arcs, texts, points.
#include "platform/dxf_export.h"

#include "drawing/constants.h"
#include "platform/text_encoding.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace kestrel {

namespace {

// The nearest ACI number for each of the 16 palette colours; black and white are both 7,
// which CAD programs show in the contrast colour of their background.
constexpr std::array<int, 16> AciByPalette = {7,  8, 176, 5, 16, 1, 216, 6,
                                              96, 3, 136, 4, 56, 2, 9,   7};
// The line weights DXF allows, in hundredths of a millimetre.
constexpr std::array<int, 24> LineWeights = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                             53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
// The index is the line type number itself. Entry 0 only fills the gap, since dxfLineTypeName
// gives out entries 1 to 9 alone.
constexpr std::array<const char*, 10> LineTypeNames = {
    "",          "CONTINUOUS", "JW_DASH2",  "JW_DASH3",  "JW_DASH4",
    "JW_CHAIN5", "JW_CHAIN6",  "JW_CHAIN7", "JW_CHAIN8", "JW_DASH9"};

// A linear search for the smallest distance, so the order of the table matters only for ties,
// where the earlier and thinner weight wins. 0.55 mm becomes 55, which lies 2 from 53 and 5 from
// 60, so 53 is written. Widths above 2.11 mm end at 211.
int lineWeightOf(double mm) {
    const double hundredths = mm * 100;
    return *std::min_element(LineWeights.begin(), LineWeights.end(), [&](int a, int b) {
        return std::abs(a - hundredths) < std::abs(b - hundredths);
    });
}

// Group and number are each cut to one hexadecimal digit: group 10 with layer 3 gives "A-3". The
// masks also keep the result at three characters, well within the buffer. The layer table and the
// elements both take their names from here, so they match.
std::string layerName(int code) {
    char name[8];
    std::snprintf(name, sizeof name, "%X-%X", layerGroup(code) & 15, layerNumber(code) & 15);
    return name;
}

// R2000 files carry 8-bit text in a code page; characters beyond ASCII go as the format's
// own Unicode escapes, \U+XXXX, which every DXF reader turns back into the character.
std::string dxfText(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many continuation bytes follow: none below 0x80, one below 0xE0,
        // two below 0xF0, else three.
        const std::size_t extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        if (extra == 0) {
            out += static_cast<char>(b), ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, and each further byte adds six more.
        // For E3 81 82 the value goes from 3 to 0xC1 to 0x3042, written as \U+3042. The bound on i
        // + k stops the reading at the end of a string cut inside a character.
        char32_t c = b & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        char code[16];
        std::snprintf(code, sizeof code, "\\U+%04X", static_cast<unsigned>(c));
        out += code;
        i += 1 + extra;
    }
    return out;
}

// Guards the element writers: an infinity or NaN printed as a coordinate is not a number a DXF
// reader can parse, so such an element is left out and the rest of the file stays readable.
bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// dxflib writes only to a named file: it writes into a folder of our own, and the bytes are
// read back from there; the target itself is replaced elsewhere, whole.
class ScratchFile {
  public:
    // mkdtemp replaces the X's in place with a unique name and creates the folder. If it fails
    // both strings stay empty, which is how writeDxf learns of the failure and why the destructor
    // then removes nothing.
    ScratchFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrel-dxf-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern, path_ = folder_ + "/out.dxf";
    }
    ~ScratchFile() {
        if (folder_.empty()) return;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code e;
        std::filesystem::remove_all(folder_, e);
    }
    const std::string& path() const { return path_; }
    // Only of use once dxflib's writer has closed the file, since until then part of the output
    // may still sit in its buffer. A file that cannot be opened gives nothing rather than an empty
    // string.
    std::optional<std::string> bytes() const {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    std::string folder_, path_;
};

// What the element writers share during one export. The output writer and the pen widths are only
// borrowed, so both must outlive this object.
struct Writer {
    DL_Dxf dxf;
    DL_WriterA& w;
    const PenWidths& widths;
    double patternScale; // drawing units per millimetre on paper

    DL_Attributes attributes(int layer, int pen, int lineType) const {
        // A pen number outside the width table gets 0.25 mm, which becomes line weight 25, the
        // same as the layers have.
        const double mm = pen >= 0 && pen < static_cast<int>(widths.size()) ? widths[pen] : 0.25;
        // The line type scale stays 1.0 because the patterns in the table are already in drawing
        // units; another factor here would scale the dashes twice.
        return DL_Attributes(layerName(layer), aciOfPalette(penColour(pen)), lineWeightOf(mm),
                             dxfLineTypeName(lineType), 1.0);
    }
};

// Adds to the header section that writeHeader has opened; the caller closes it. Width and height
// are the paper's size in drawing units, with the lower left corner at 0,0.
void writeHeaderVariables(DL_WriterA& w, double width, double height) {
    w.dxfString(9, "$INSUNITS");
    w.dxfInt(70, 4); // millimetres
    for (const char* name : {"$EXTMIN", "$LIMMIN"}) {
        w.dxfString(9, name);
        w.dxfReal(10, 0), w.dxfReal(20, 0);
        // The second letter tells the two kinds apart: the $EXT variables are 3D points and need a
        // z value, the $LIM ones are 2D and have none.
        if (name[1] == 'E') w.dxfReal(30, 0);
    }
    for (const char* name : {"$EXTMAX", "$LIMMAX"}) {
        w.dxfString(9, name);
        w.dxfReal(10, width), w.dxfReal(20, height);
        if (name[1] == 'E') w.dxfReal(30, 0);
    }
}

void writeLineTypes(Writer& x) {
    // The count covers the three fixed entries and the eight patterns for types 2 to 9, so it must
    // change along with the loop.
    x.w.tableLinetypes(11);
    x.dxf.writeLinetype(x.w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    x.dxf.writeLinetype(x.w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    x.dxf.writeLinetype(x.w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    for (int type = 2; type <= 9; ++type) {
        // The result is used without a test, so dashPatternOf has to know every type from 2 to 9.
        const std::optional<DashPattern> p = dashPatternOf(type);
        std::vector<double> pattern;
        double length = 0;
        // DXF gives dashes as positive lengths and gaps as negative ones, in drawing units.
        for (std::size_t i = 0; i < p->dashes.size(); ++i) {
            // With a pattern scale of 100, a dash of 3 mm and a gap of 1 mm become 300 and -100,
            // and the total length is 400: the length sums the sizes without their signs.
            const double d = p->dashes[i] * x.patternScale;
            pattern.push_back(i % 2 == 0 ? d : -d);
            length += d;
        }
        const std::string name = dxfLineTypeName(type);
        x.dxf.writeLinetype(x.w, DL_LinetypeData(name, "Jw_cad line type " + std::to_string(type),
                                                 0, static_cast<int>(pattern.size()), length,
                                                 pattern.data()));
    }
    x.w.tableEnd();
}

// Layer "0", which DXF expects in every file, comes on top of the layers in use, hence the one
// added to the count. Colour and weight here are mere defaults, as each element carries its own.
void writeLayers(Writer& x, const std::set<int>& codes) {
    x.w.tableLayers(static_cast<int>(codes.size()) + 1);
    x.dxf.writeLayer(x.w, DL_LayerData("0", 0), DL_Attributes("", 7, 25, "CONTINUOUS", 1.0));
    for (int code : codes)
        x.dxf.writeLayer(x.w, DL_LayerData(layerName(code), 0),
                         DL_Attributes("", 7, 25, "CONTINUOUS", 1.0));
    x.w.tableEnd();
}

// The order follows the format: tables first, then blocks, and the entities after both, so that
// line types, layers and the text style are defined before an element names them.
void writeTables(Writer& x, const std::set<int>& layers) {
    x.w.sectionTables();
    x.dxf.writeVPort(x.w);
    writeLineTypes(x);
    writeLayers(x, layers);
    x.w.tableStyle(1);
    x.dxf.writeStyle(x.w, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    x.w.tableEnd();
    x.dxf.writeView(x.w);
    x.dxf.writeUcs(x.w);
    x.w.tableAppid(1);
    x.dxf.writeAppid(x.w, "ACAD");
    x.w.tableEnd();
    x.dxf.writeDimStyle(x.w, 1, 1, 1, 1, 1);
    // This call leaves its table open for further records, so the tableEnd below belongs to it.
    x.dxf.writeBlockRecord(x.w);
    x.w.tableEnd();
    x.w.sectionEnd();
    x.w.sectionBlocks();
    // Model space and paper space are themselves blocks in DXF. They stay empty here, because the
    // elements go into the entities section.
    for (const char* block : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        x.dxf.writeBlock(x.w, DL_BlockData(block, 0, 0.0, 0.0, 0.0));
        x.dxf.writeEndBlock(x.w, block);
    }
    x.w.sectionEnd();
}

void writeLine(Writer& x, const LineRecord& l) {
    if (l.lineType < 1 || l.lineType > 9 || !finite({l.x1, l.y1, l.x2, l.y2})) return;
    x.dxf.writeLine(x.w, DL_LineData(l.x1, l.y1, 0, l.x2, l.y2, 0),
                    x.attributes(l.layer, l.pen, l.lineType));
}

// Circles and circular arcs as themselves; a flattened curve as an ellipse, whose major
// axis lies along the tilt, or across it when the curve is stretched rather than squeezed.
void writeArc(Writer& x, const ArcRecord& a) {
    // Flatness is in ten-thousandths, so 10000 is a true circle, and angles are in 1/65536 of a
    // degree, so 5898240 is 90 degrees. Equal start and end angles mean the whole curve.
    const double k = a.flatness / 10000.0, r = a.radius;
    const double tilt = a.tilt / 65536.0, from = a.startAngle / 65536.0, to = a.endAngle / 65536.0;
    if (a.lineType < 1 || a.lineType > 9 || !finite({a.cx, a.cy, r}) || !(r > 0) || k == 0) return;
    const DL_Attributes at = x.attributes(a.layer, a.pen, a.lineType);
    const bool full = a.startAngle == a.endAngle;
    if (k == 1) {
        if (full) return x.dxf.writeCircle(x.w, DL_CircleData(a.cx, a.cy, 0, r), at);
        // A circle looks the same however it is turned, so the tilt can simply be added to both
        // angles, which are in degrees here; the ellipse below takes radians.
        return x.dxf.writeArc(x.w, DL_ArcData(a.cx, a.cy, 0, r, from + tilt, to + tilt), at);
    }
    const double rad = PI / 180.0;
    double t0 = full ? 0 : from * rad, t1 = full ? 2 * PI : to * rad;
    double axis = tilt * rad, major = r, ratio = std::abs(k);
    // A negative flatness turns the sense of rotation, while DXF runs counterclockwise from start
    // to end. Negating and swapping restores that: 10 to 80 degrees becomes -80 to -10.
    if (k < 0) std::swap(t0, t1), t0 = -t0, t1 = -t1; // mirrored across the axis
    // DXF wants the longer axis as the major one, with a ratio of at most 1. Radius 10 with
    // flatness 2 becomes a major axis of 20 and ratio 0.5, turned by 90 degrees; the parameters go
    // back by 90 degrees so that the ends stay in place.
    if (ratio > 1) major = r * ratio, ratio = 1 / ratio, axis += PI / 2, t0 -= PI / 2, t1 -= PI / 2;
    x.dxf.writeEllipse(x.w,
                       DL_EllipseData(a.cx, a.cy, 0, major * std::cos(axis), major * std::sin(axis),
                                      0, ratio, t0, t1),
                       at);
}

void writeText(Writer& x, const DrawingTables& t, int i) {
    // The same index picks the record and its string, so the two tables must be kept in step.
    const TextRecord& r = t.TextTable[i];
    const TextStyle none{};
    const TextStyle& style = r.style < t.TextStyleTable.size() ? t.TextStyleTable[r.style] : none;
    const double h = style.attr3 / 10.0;
    const std::string text = dxfText(sjisToUtf8(t.TextStrings[i]));
    if (!(h > 0) || text.empty() || !finite({r.x1, r.y1, r.x2, r.y2})) return;
    const double angle = std::atan2(r.y2 - r.y1, r.x2 - r.x1);
    // Fitted between its two points at its own height, as Jw_cad places it.
    const bool fit = r.x1 != r.x2 || r.y1 != r.y2;
    x.dxf.writeText(
        x.w,
        DL_TextData(r.x1, r.y1, 0, r.x2, r.y2, 0, h, 1, 0, fit ? 5 : 0, 0, text, "Standard", angle),
        x.attributes(r.layer, style.attr1, 1));
}

// The frame common to both exports: body is called once, inside the entities section, and writes
// the elements. The layers must be known beforehand because their table precedes the elements.
template <class Body>
std::optional<std::string> writeDxf(const DrawingTables& page, const std::set<int>& layers,
                                    const PenWidths& widths, Body body) {
    ScratchFile scratch;
    if (scratch.path().empty()) return std::nullopt;
    const PaperPage p = paperPageOf(page);
    {
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> w(dxf.out(scratch.path().c_str(), DL_Codes::AC1015));
        if (!w) return std::nullopt;
        // Scale is paper size over drawing size, so its inverse turns millimetres on paper into
        // drawing units: at 1:100 it is 100.
        Writer x{{}, *w, widths, 1 / p.scale};
        x.dxf.writeHeader(*w);
        writeHeaderVariables(*w, p.width / p.scale, p.height / p.scale);
        w->sectionEnd();
        writeTables(x, layers);
        w->sectionEntities();
        body(x);
        w->sectionEnd();
        x.dxf.writeObjects(*w);
        x.dxf.writeObjectsEnd(*w);
        w->dxfEOF();
        w->close();
    }
    // Read after the block above has closed and destroyed the writer, and before scratch goes out
    // of scope and deletes the folder.
    return scratch.bytes();
}

template <class Record> void addLayers(std::set<int>& layers, const Record* records, int count) {
    for (int i = 0; i < count; ++i) layers.insert(records[i].layer);
}

// Turns the index of the last used entry into a count, held within the table: -1 gives 0, 4 gives
// 5, and an index past the end gives the capacity.
int countOf(int last, std::size_t capacity) {
    return std::clamp(last + 1, 0, static_cast<int>(capacity));
}

} // namespace

int aciOfPalette(int palette) {
    // Any number lands in the table: the cast and mask make 16 into 0 and -1 into 15.
    return AciByPalette[static_cast<unsigned>(palette) & 15u];
}

std::string dxfLineTypeName(int lineType) {
    return lineType >= 1 && lineType <= 9 ? LineTypeNames[lineType] : "CONTINUOUS";
}

std::optional<std::string> drawingDxf(const DrawingTables& t, const PenWidths& widths) {
    const int lines = countOf(t.LineLast, t.LineTable.size());
    const int arcs = countOf(t.ArcLast, t.ArcTable.size());
    const int texts = countOf(t.TextLast, t.TextTable.size());
    const int points = countOf(t.PointLast, t.PointTable.size());
    std::set<int> layers;
    addLayers(layers, t.LineTable.data(), lines), addLayers(layers, t.ArcTable.data(), arcs);
    addLayers(layers, t.TextTable.data(), texts), addLayers(layers, t.PointTable.data(), points);
    // Elements are grouped by kind, each in table order. Those the writers skip may still have
    // added their layer to the table, which then stays empty.
    return writeDxf(t, layers, widths, [&](Writer& x) {
        for (int i = 0; i < lines; ++i) writeLine(x, t.LineTable[i]);
        for (int i = 0; i < arcs; ++i) writeArc(x, t.ArcTable[i]);
        for (int i = 0; i < texts; ++i) writeText(x, t, i);
        for (int i = 0; i < points; ++i) {
            const PointRecord& p = t.PointTable[i];
            if (finite({p.x, p.y}))
                x.dxf.writePoint(x.w, DL_PointData(p.x, p.y, 0), x.attributes(p.layer, p.pen, 1));
        }
    });
}

std::optional<std::string> resultDxf(const ModelTables& m, const DrawingTables& t,
                                     const PenWidths& widths) {
    // PerspLineCount is already a count, so nothing is added to it. Without any 3D line it is
    // ignored, and the file has no elements.
    const int count = m.Line3DLast == -1 ? 0 : std::clamp(m.PerspLineCount, 0, ResultCapacity);
    std::set<int> layers;
    addLayers(layers, m.PerspLineTable.data(), count);
    // The drawing t supplies only the page, that is the paper's extents and the dash scale; its
    // own elements are not written.
    return writeDxf(t, layers, widths, [&](Writer& x) {
        for (int i = 0; i < count; ++i) writeLine(x, m.PerspLineTable[i]);
    });
}

} // namespace kestrel
