// Reading a JWW drawing: header and object stream into the drawing tables, blocks expanded.
#include "drawing/jww_reader.h"

#include "drawing/jwc_format.h"
#include "drawing/jww_objects.h"
#include "messages/catalogue.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <unordered_map>

namespace kestrel {

namespace {

// A point mapping: p' = (a x + b y + e, c x + d y + f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + b * y + e;
        oy = c * x + d * y + f;
    }
    Affine then(const Affine& o) const { // o after this
        return {o.a * a + o.b * c, o.a * b + o.b * d,       o.c * a + o.d * c,
                o.c * b + o.d * d, o.a * e + o.b * f + o.e, o.c * e + o.d * f + o.f};
    }
};

// A float holds the value only when it is finite and within float's range.
bool fitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// std::round for a value in [0, 2^52), without the library call every arc would pay three
// times: below 2^52 the truncation and the remainder are exact.
double roundNonNegative(double x) {
    const double whole = static_cast<double>(static_cast<std::int64_t>(x));
    return x - whole >= 0.5 ? whole + 1 : whole;
}

// Degrees in [0, 360) as the tables' fixed point (16 fraction bits). An angle so large that
// its degrees are no longer finite has no direction left: it reads as 0.
std::int32_t fixedAngle(double deg) {
    if (!std::isfinite(deg)) return 0;
    double d = deg >= 0 && deg < 360 ? deg : std::fmod(deg, 360.0);
    if (d < 0) d += 360;
    const double fixed = roundNonNegative(d * 65536);
    return fixed >= 360.0 * 65536 ? 0 : static_cast<std::int32_t>(fixed);
}

std::uint8_t layerCode(const JwwBase& b) {
    return static_cast<std::uint8_t>(b.group * 16 + b.layer);
}

// Settings Jw_cad keeps as texts: a zero-length base line at (0, -1000).
bool isSettingsText(const JwwEntity& e) {
    return e.v[0] == 0 && e.v[1] == -1000 && e.v[2] == 0 && e.v[3] == -1000;
}

struct Counts {
    long lines = 0, arcs = 0, texts = 0, points = 0;
    bool over() const {
        return lines > MaxLines || arcs > MaxArcs || texts > MaxTexts || points > MaxPoints;
    }
};

// An ellipse's parameters after an affine mapping. The two conjugate half-diameters p and q
// are turned into the principal axes, the longer one first, so that the flatness stays at or
// below 1 (the tables' int16 holds at most 3.2767) and the parameter angle moves with them.
struct Ellipse {
    double cx, cy, radius, flatness, tilt, start, sweep; // angles in radians
};

Ellipse mapEllipse(const Ellipse& in, const Affine& m) {
    // A mapping that only moves (the sheet's, for every element outside blocks) leaves the
    // axes as they are unless the second one is the longer.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && in.flatness <= 1 && in.flatness >= 0 &&
        in.radius >= 0) {
        Ellipse out = in;
        out.cx += m.e, out.cy += m.f;
        return out;
    }
    const double ct = std::cos(in.tilt), st = std::sin(in.tilt);
    const double px = in.radius * (m.a * ct + m.b * st), py = in.radius * (m.c * ct + m.d * st);
    const double qr = in.radius * in.flatness;
    const double qx = qr * (-m.a * st + m.b * ct), qy = qr * (-m.c * st + m.d * ct);
    const double pq = px * qx + py * qy, pp = px * px + py * py, qq = qx * qx + qy * qy;
    const double scale = std::max(pp, qq);
    double phi = 0;
    if (std::fabs(pq) > 1e-12 * scale || std::fabs(pp - qq) > 1e-12 * scale)
        phi = 0.5 * std::atan2(2 * pq, pp - qq);
    const double c = std::cos(phi), s = std::sin(phi);
    const double ax = px * c + qx * s, ay = py * c + qy * s;   // first principal half-axis
    const double bx = -px * s + qx * c, by = -py * s + qy * c; // second
    Ellipse out{};
    m.apply(in.cx, in.cy, out.cx, out.cy);
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const bool mirrored = ax * by - ay * bx < 0;
    out.radius = la;
    out.flatness = la > 0 ? lb / la : 1;
    out.tilt = std::atan2(ay, ax);
    out.start = mirrored ? -(in.start - phi) : in.start - phi;
    out.sweep = mirrored ? -in.sweep : in.sweep;
    return out;
}

// Elements outside blocks are written as they are read; the block references among them wait
// for the definitions, which the file holds after them, and are expanded in their order.
class TableWriter final : public JwwEntitySink {
  public:
    TableWriter(DrawingTables& t, const JwwHeader& h, const JwwObjects& o) : t_(t), h_(h), o_(o) {
        const JwwSheet sheet = jwwSheet(h.paper);
        // Paper millimetres about the sheet's centre become millimetres from its lower left.
        sheetMapping_.e = sheet.width / 2;
        sheetMapping_.f = sheet.height / 2;
    }

    // Each kind straight to its own writer: the one function for every kind that block
    // expansion uses costs a large frame for every element.
    void take(JwwEntity& e) override {
        if (e.kind == JwwKind::Block) return references_.push_back(std::move(e));
        ++visits_;
        switch (e.kind) {
        case JwwKind::Line:
            return writeLine(e, sheetMapping_);
        case JwwKind::Arc:
            return writeArc(e, sheetMapping_);
        case JwwKind::Point:
            return writePoint(e, sheetMapping_);
        case JwwKind::Text:
            if (!isSettingsText(e)) writeText(e, sheetMapping_);
            return;
        case JwwKind::Block:
            break;
        }
    }
    void expandReferences() {
        for (std::size_t i = 0; i < o_.blocks.size(); ++i)
            definitions_.emplace(o_.blocks[i].number, i); // the first of equal numbers counts
        onStack_.assign(o_.blocks.size(), false);
        writeList(references_, sheetMapping_, 0, /*topLevel=*/true);
    }
    // Empties the slots written so far, for a file found broken after them.
    void clearWritten() {
        std::fill_n(t_.LineTable.begin(), std::min<long>(counts_.lines, MaxLines), LineRecord{});
        std::fill_n(t_.ArcTable.begin(), std::min<long>(counts_.arcs, MaxArcs), ArcRecord{});
        std::fill_n(t_.TextTable.begin(), std::min<long>(counts_.texts, MaxTexts), TextRecord{});
        for (long i = 0; i < std::min<long>(counts_.texts, MaxTexts); ++i)
            t_.TextStrings[i].clear();
        std::fill_n(t_.PointTable.begin(), std::min<long>(counts_.points, MaxPoints),
                    PointRecord{});
    }
    const Counts& counts() const { return counts_; }
    bool budgetExceeded() const { return visits_ > MaxExpansionVisits; }

  private:
    void writeList(const std::vector<JwwEntity>& list, const Affine& m, int depth, bool topLevel);
    void writeEntity(const JwwEntity& e, const Affine& m, int depth, bool topLevel);
    void writeLine(const JwwEntity& e, const Affine& m);
    void writeArc(const JwwEntity& e, const Affine& m);
    void writePoint(const JwwEntity& e, const Affine& m);
    void writeText(const JwwEntity& e, const Affine& m);
    void writeBlock(const JwwEntity& e, const Affine& m, int depth);
    std::uint8_t nearestStyle(double height) const;

    DrawingTables& t_;
    const JwwHeader& h_;
    const JwwObjects& o_;
    Affine sheetMapping_;
    std::unordered_map<std::uint32_t, std::size_t> definitions_;
    std::vector<bool> onStack_;
    std::vector<JwwEntity> references_;
    Counts counts_;
    long visits_ = 0;
};

void TableWriter::writeList(const std::vector<JwwEntity>& list, const Affine& m, int depth,
                            bool topLevel) {
    for (const JwwEntity& e : list) {
        if (++visits_ > MaxExpansionVisits) return;
        writeEntity(e, m, depth, topLevel);
    }
}

void TableWriter::writeEntity(const JwwEntity& e, const Affine& m, int depth, bool topLevel) {
    switch (e.kind) {
    case JwwKind::Line:
        return writeLine(e, m);
    case JwwKind::Arc:
        return writeArc(e, m);
    case JwwKind::Point:
        return writePoint(e, m);
    case JwwKind::Text:
        if (topLevel && isSettingsText(e)) return;
        return writeText(e, m);
    case JwwKind::Block:
        return writeBlock(e, m, depth);
    }
}

// Elements past a table's capacity are counted, not stored: the count is what the refusal
// shows. An element whose values no float can hold is left out. Each record is filled field
// by field in its slot: a record built aside and copied in costs a stall on every element.
void TableWriter::writeLine(const JwwEntity& e, const Affine& m) {
    double x1, y1, x2, y2;
    m.apply(e.v[0], e.v[1], x1, y1);
    m.apply(e.v[2], e.v[3], x2, y2);
    if (!fitsFloat(x1) || !fitsFloat(y1) || !fitsFloat(x2) || !fitsFloat(y2)) return;
    if (counts_.lines++ >= MaxLines) return;
    LineRecord& r = t_.LineTable[counts_.lines - 1];
    r.x1 = static_cast<float>(x1), r.y1 = static_cast<float>(y1);
    r.x2 = static_cast<float>(x2), r.y2 = static_cast<float>(y2);
    r.lineType = tableLineType(e.base.penStyle);
    r.pen = tablePen(e.base.penColour, h_);
    r.layer = layerCode(e.base);
    r.reserved = {};
}

// The tables draw counter-clockwise from start to end, a full curve with equal angles.
void TableWriter::writeArc(const JwwEntity& e, const Affine& m) {
    const Ellipse in{e.v[0], e.v[1], e.v[2], e.v[6], e.v[5], e.v[3], e.v[4]};
    const Ellipse el = mapEllipse(in, m);
    if (!fitsFloat(el.cx) || !fitsFloat(el.cy) || !fitsFloat(el.radius) ||
        !std::isfinite(el.flatness) || !std::isfinite(el.tilt) || !std::isfinite(el.start) ||
        !std::isfinite(el.sweep))
        return;
    if (counts_.arcs++ >= MaxArcs) return;
    ArcRecord& r = t_.ArcTable[counts_.arcs - 1];
    r.cx = static_cast<float>(el.cx), r.cy = static_cast<float>(el.cy);
    r.radius = static_cast<float>(el.radius);
    r.flatness =
        static_cast<std::int16_t>(roundNonNegative(std::clamp(el.flatness, 0.0, 1.0) * 10000));
    r.tilt = fixedAngle(degrees(el.tilt));
    const bool full = e.number != 0 || std::fabs(el.sweep) >= 2 * std::numbers::pi;
    const double start = el.sweep < 0 ? el.start + el.sweep : el.start;
    r.startAngle = fixedAngle(degrees(start));
    r.endAngle = full ? r.startAngle : fixedAngle(degrees(start + std::fabs(el.sweep)));
    r.lineType = tableLineType(e.base.penStyle);
    r.pen = tablePen(e.base.penColour, h_);
    r.layer = layerCode(e.base);
    r.reserved = {};
}

void TableWriter::writePoint(const JwwEntity& e, const Affine& m) {
    double x, y;
    m.apply(e.v[0], e.v[1], x, y);
    if (!fitsFloat(x) || !fitsFloat(y)) return;
    if (counts_.points++ >= MaxPoints) return;
    PointRecord& r = t_.PointTable[counts_.points - 1];
    r.x = static_cast<float>(x), r.y = static_cast<float>(y);
    r.layer = layerCode(e.base);
    r.pen = tablePen(e.base.penColour, h_);
    r.reserved = {};
}

// The style whose height is nearest, for a text of free size (the tables size texts by style).
std::uint8_t TableWriter::nearestStyle(double height) const {
    std::uint8_t best = 1;
    for (int s = 1; s <= 10; ++s)
        if (std::fabs(h_.textStyles[s - 1].height - height) <
            std::fabs(h_.textStyles[best - 1].height - height))
            best = static_cast<std::uint8_t>(s);
    return best;
}

constexpr std::uint16_t VerticalTextFlag = 0x0020;
constexpr std::uint8_t TableVerticalFlag = 0x20;

void TableWriter::writeText(const JwwEntity& e, const Affine& m) {
    double x1, y1, x2, y2;
    m.apply(e.v[0], e.v[1], x1, y1);
    m.apply(e.v[2], e.v[3], x2, y2);
    if (!fitsFloat(x1) || !fitsFloat(y1) || !fitsFloat(x2) || !fitsFloat(y2)) return;
    if (counts_.texts++ >= MaxTexts) return;
    TextRecord& r = t_.TextTable[counts_.texts - 1];
    r.x1 = static_cast<float>(x1), r.y1 = static_cast<float>(y1);
    r.x2 = static_cast<float>(x2), r.y2 = static_cast<float>(y2);
    r.textAddress = 0;
    const std::uint32_t style = e.number % 10000;
    r.style = style >= 1 && style <= 10 ? static_cast<std::uint8_t>(style) : nearestStyle(e.v[5]);
    r.layer = layerCode(e.base);
    r.flags = e.base.flags & VerticalTextFlag ? TableVerticalFlag : 0;
    r.reserved = 0;
    t_.TextStrings[counts_.texts - 1] = e.text;
}

// Scale, then turn, then move to the insertion point, inside the mapping of the reference.
void TableWriter::writeBlock(const JwwEntity& e, const Affine& m, int depth) {
    const auto found = definitions_.find(e.number);
    // Past a capacity the drawing is refused anyway: expanding further is work for nothing.
    if (found == definitions_.end() || depth >= MaxBlockDepth || counts_.over()) return;
    const std::size_t index = found->second;
    if (onStack_[index]) return; // a block that contains itself
    const double c = std::cos(e.v[4]), s = std::sin(e.v[4]);
    const Affine own{c * e.v[2], -s * e.v[3], s * e.v[2], c * e.v[3], e.v[0], e.v[1]};
    onStack_[index] = true;
    writeList(o_.blocks[index].entities, own.then(m), depth + 1, /*topLevel=*/false);
    onStack_[index] = false;
}

// Layer states: written to and editable show in colour, display-only greyed, hidden not at
// all, through the two planes the display adds up.
void writeLayerStates(DrawingTables& t, const JwwHeader& h) {
    const auto planes = [](std::uint32_t state, std::uint8_t& a, std::uint8_t& b) {
        a = state >= 1 ? 1 : 0;
        b = state >= 2 ? 1 : 0;
    };
    for (int g = 0; g < 16; ++g) {
        planes(h.groups[g].state, t.stateA[g][0], t.stateB[g][0]);
        for (int l = 0; l < 16; ++l)
            planes(h.groups[g].layerStates[l], t.stateA[g][l + 1], t.stateB[g][l + 1]);
    }
    t.GroupTrailer.fill(0);
}

std::uint8_t styleAttribute(double millimetres) {
    return static_cast<std::uint8_t>(std::clamp(std::round(millimetres * 10), 0.0, 255.0));
}

void writeTextStyles(DrawingTables& t, const JwwHeader& h) {
    t.TextStyleTable[0] = {};
    for (int s = 1; s <= 10; ++s) {
        const JwwTextStyle& js = h.textStyles[s - 1];
        const bool fine =
            std::isfinite(js.width) && std::isfinite(js.height) && std::isfinite(js.spacing);
        TextStyle& ts = t.TextStyleTable[s];
        ts.attr1 =
            tablePen(static_cast<std::uint16_t>(std::min<std::uint32_t>(js.colour, 0xFFFF)), h);
        ts.attr2 = fine ? styleAttribute(js.width) : 0;
        ts.attr3 = fine ? styleAttribute(js.height) : 0;
        ts.attr4 = fine ? styleAttribute(js.spacing) : 0;
    }
}

// Names cut to the tables' widths, never inside a double-byte character.
template <std::size_t N> void copyName(const std::string& name, std::array<std::uint8_t, N>& out) {
    out.fill(0);
    std::size_t i = 0;
    while (i < name.size()) {
        const std::size_t width =
            isSjisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1;
        if (i + width > N) break;
        for (std::size_t k = 0; k < width; ++k) out[i + k] = static_cast<std::uint8_t>(name[i + k]);
        i += width;
    }
}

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
    for (auto& line : t.HeaderLines) line.clear();
    t.HeaderLines[0] = std::string(JwwSignature);
    t.HeaderLines[jwc::PaperCodeField] = std::to_string(tablePaperCode(h.paper));
    t.HeaderLines[jwc::SheetWidthField] = formatNumber(jwwSheet(h.paper).width);
}

void writeCounts(DrawingTables& t, const Counts& c) {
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
    if (paper <= 4) return ASeries[paper];
    if (paper >= 8 && paper <= 14) return Large[paper - 8];
    return ASeries[3]; // an unknown paper is placed like A3
}

int tablePaperCode(std::uint32_t jwwPaper) {
    if (jwwPaper == 12) return 5;
    return jwwPaper <= 0x7FFFFFFF ? static_cast<int>(jwwPaper) : -1;
}

// 1-9 are drawn as they are. Random lines (11-15) are drawn solid; the double-length types
// 16-19 are the long versions of 6-9; the SXF types 30-44 go to the nearest pattern of the same
// family (dotted 2, dashed 3-4, one-dot chain 5-6, two-dot chain 7-8); anything else solid.
std::uint8_t tableLineType(std::uint8_t t) {
    static constexpr std::uint8_t Sxf[15] = {1, 3, 4, 6, 8, 8, 2, 5, 5, 5, 6, 7, 8, 7, 8};
    if (t >= 1 && t <= 9) return t;
    if (t >= 16 && t <= 19) return static_cast<std::uint8_t>(t - 10);
    if (t >= 30 && t <= 44) return Sxf[t - 30];
    return 1;
}

// Pens 0-9 are drawn as they are. An SXF colour (100-356) takes the basic pen 1-9 whose screen
// colour in the same drawing is nearest to its own (lowest pen on a tie); any other number
// draws in pen 2, the drawing colour of Jw_cad's default pen.
std::uint8_t tablePen(std::uint16_t colour, const JwwHeader& h) {
    if (colour <= 9) return static_cast<std::uint8_t>(colour);
    if (colour < 100 || colour > 356 || !h.hasSxfColours) return 2;
    const std::uint32_t want = h.sxfColours[colour - 100];
    const auto distance = [want](std::uint32_t rgb) {
        long d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const long k = static_cast<long>((want >> shift) & 0xFF) -
                           static_cast<long>((rgb >> shift) & 0xFF);
            d += k * k;
        }
        return d;
    };
    std::uint8_t best = 1;
    for (std::uint8_t pen = 2; pen <= 9; ++pen)
        if (distance(h.penColours[pen]) < distance(h.penColours[best])) best = pen;
    return best;
}

void readJwwBytes(std::span<const std::uint8_t> bytes, DrawingTables& t, std::int16_t& FileVariant,
                  int& CountOverflow) {
    JwwArchive in(bytes);
    auto header = std::make_unique<JwwHeader>();
    const JwwHeaderStatus status = readJwwHeader(in, *header);
    t.Format = DrawingFormat::Jww;
    t.FormatVersion = header->version;
    if (status == JwwHeaderStatus::NotJww) return void(FileVariant = -1);
    if (status != JwwHeaderStatus::Ok)
        return void(refuse(t, FileVariant, headerProblemText(status, header->version)));
    JwwObjects objects;
    TableWriter writer(t, *header, objects);
    const JwwStreamResult stream = readJwwObjects(in, header->version, objects, &writer);
    if (stream.problem != JwwStreamProblem::None) {
        writer.clearWritten();
        return void(refuse(t, FileVariant, streamProblemText(stream)));
    }
    t.SourcePaper = static_cast<std::int32_t>(std::min<std::uint32_t>(header->paper, 0x7FFFFFFF));
    writeHeader(t, *header);
    writer.expandReferences();
    const Counts& c = writer.counts();
    writeCounts(t, c);
    FileVariant = 1;
    if (c.over() || writer.budgetExceeded()) {
        clearElementTables(t);
        CountOverflow = 1;
        return;
    }
    t.LineLast = static_cast<int>(c.lines) - 1;
    t.ArcLast = static_cast<int>(c.arcs) - 1;
    t.TextLast = static_cast<int>(c.texts) - 1;
    t.PointLast = static_cast<int>(c.points) - 1;
}

} // namespace kestrel
