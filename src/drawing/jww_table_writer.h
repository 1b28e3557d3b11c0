// The elements of a JWW drawing written into the drawing tables: placed on the sheet, mapped
// onto what the tables hold, block references expanded once their definitions are known.
#pragma once

#include "drawing/drawing_tables.h"
#include "drawing/jww_header.h"
#include "drawing/jww_objects.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kestrel {

// Mapping of line types and pen colours beyond what the preview draws.
std::uint8_t tableLineType(std::uint8_t jwwLineType);
std::uint8_t tablePen(std::uint16_t jwwColour, const JwwHeader& h);

// A point mapping: p' = (a x + b y + e, c x + d y + f).
struct JwwAffine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + b * y + e;
        oy = c * x + d * y + f;
    }
    JwwAffine then(const JwwAffine& o) const { // o after this
        return {o.a * a + o.b * c, o.a * b + o.b * d,       o.c * a + o.d * c,
                o.c * b + o.d * d, o.a * e + o.b * f + o.e, o.c * e + o.d * f + o.f};
    }
    bool movesOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
};

// The sheet's mapping of every element outside blocks: a move by (e, f), with e nonzero. It
// gives what the affine form gives for every element kept: x * 1 + y * 0 + e is x + e unless y
// is not finite, and then the element's other coordinate is not finite either and it is left
// out all the same.
struct JwwShift {
    double e = 0, f = 0;
    void apply(double x, double y, double& ox, double& oy) const {
        ox = x + e;
        oy = y + f;
    }
    bool movesOnly() const { return true; }
    JwwAffine affine() const { return {1, 0, 0, 1, e, f}; }
};

// The doubles of a record read where the file holds them, each when it is used: decoded into
// an array first, they would be stored and at once loaded back, and a load that spans two
// stores waits for both. A record's word may stand among them, after `Before` doubles (a
// text's type); the indices are those of JwwEntity::v.
template <std::size_t Before = 8> struct JwwRecordDoubles {
    const std::uint8_t* p;
    double operator[](std::size_t i) const {
        return JwwArchive::F64At(p + 8 * i + (i >= Before ? 4 : 0));
    }
};

// An ellipse's parameters, angles in radians.
struct JwwEllipse {
    double cx, cy, radius, flatness, tilt, start, sweep;
};

// The ellipse after an affine mapping, its longer principal axis first, so that the flatness
// stays at or below 1 (the tables' int16 holds at most 3.2767).
JwwEllipse mapJwwEllipse(const JwwEllipse& in, const JwwAffine& m);

struct JwwCounts {
    long lines = 0, arcs = 0, texts = 0, points = 0;
    bool over() const {
        return lines > MaxLines || arcs > MaxArcs || texts > MaxTexts || points > MaxPoints;
    }
};

// What the writer keeps up to date as elements come: the tables, the counts and how full the
// batches are. A run of top-level elements works on a copy of its own, held in the run's
// registers, and gives it back at the end: kept in the writer, every field would be loaded and
// stored again around each element, since a byte stored into a record may, for all the compiler
// can tell, be one of the writer's own.
struct JwwCursor {
    DrawingTables* t;
    JwwShift sheet;
    JwwCounts counts;
    long visits = 0;
    std::size_t pendingArcs = 0, pendingTexts = 0;
};

// Elements outside blocks are written as the stream reads them; the block references among
// them wait for the definitions, which the file holds after them, and are expanded in their
// order. The per-element writers are inline: the stream reader decodes a record's fields
// straight into them, with no element object in between.
class JwwTableWriter {
  public:
    JwwTableWriter(DrawingTables& t, const JwwHeader& h);

    // The writer's state for a run of elements, and the state the run ends with.
    JwwCursor cursor() const { return c_; }
    void resume(const JwwCursor& c) { c_ = c; }
    // Elements of the top-level list, by their fields as the file holds them (see JwwEntity),
    // written through the run's cursor.
    template <class V> void line(JwwCursor& c, const JwwBase& b, V v) {
        ++c.visits;
        writeLine(c, b, v, c.sheet);
    }
    template <class V>
    [[gnu::always_inline]] void arc(JwwCursor& c, const JwwBase& b, V v, std::uint32_t full) {
        ++c.visits;
        writeArc(c, b, v, full, c.sheet);
    }
    template <class V> void point(JwwCursor& c, const JwwBase& b, V v) {
        ++c.visits;
        writePoint(c, b, v, c.sheet);
    }
    // The slot the text's string goes to, or null for a text that is not kept.
    template <class V>
    [[gnu::always_inline]] std::string* text(JwwCursor& c, const JwwBase& b, V v,
                                             std::uint32_t type) {
        ++c.visits;
        return isSettingsText(v) ? nullptr : writeText(c, b, v, type, c.sheet);
    }
    // The UTF-16 string of a text, in the file's bytes, for the slot text() gave: converted
    // later, with a batch of others. The bytes must outlive the writer's last step.
    void utf16String(JwwCursor& c, std::string* slot, std::span<const std::uint8_t> units) {
        pendingTexts_[c.pendingTexts++] = {units, slot};
        if (c.pendingTexts == pendingTexts_.size()) finishTexts(c.pendingTexts), c.pendingTexts = 0;
    }
    // Any element of the top-level list read whole, block references included.
    void take(JwwEntity& e);

    // Expands the references and finishes every arc written: call it last.
    void expandReferences(const JwwObjects& o);
    // Empties the slots written so far, for a file found broken after them.
    void clearWritten();
    const JwwCounts& counts() const { return c_.counts; }
    bool budgetExceeded() const;

  private:
    // Settings Jw_cad keeps as texts: a zero-length base line at (0, -1000).
    template <class V> static bool isSettingsText(V v) {
        return v[0] == 0 && v[1] == -1000 && v[2] == 0 && v[3] == -1000;
    }
    void writeList(const std::vector<JwwEntity>& list, const JwwAffine& m, int depth,
                   bool topLevel);
    void writeEntity(const JwwEntity& e, const JwwAffine& m, int depth, bool topLevel);
    // Each for the sheet's shift and for a block's affine mapping.
    template <class M, class V> void writeLine(JwwCursor& c, const JwwBase& b, V v, const M& m);
    template <class M, class V>
    [[gnu::always_inline]] void writeArc(JwwCursor& c, const JwwBase& b, V v, std::uint32_t full,
                                         const M& m);
    // The rare arc whose axes the mapping changes, written out of line: the common one's code
    // stays short. The cursor goes by value, so that the run's own stays in its registers.
    [[gnu::noinline]] JwwCursor writeMappedArc(JwwCursor c, const JwwBase& b, const JwwEllipse& el,
                                               std::uint32_t full, const JwwAffine& m);
    [[gnu::always_inline]] void storeArc(JwwCursor& c, const JwwBase& b, const JwwEllipse& el,
                                         std::uint32_t full);
    // The first n of the batch, finished.
    void finishArcs(DrawingTables& t, std::size_t n);
    void finishTexts(std::size_t n);
    template <class M, class V> void writePoint(JwwCursor& c, const JwwBase& b, V v, const M& m);
    template <class M, class V>
    std::string* writeText(JwwCursor& c, const JwwBase& b, V v, std::uint32_t type, const M& m);
    void writeBlock(const JwwEntity& e, const JwwAffine& m, int depth);
    std::uint8_t nearestStyle(double height) const;
    std::uint8_t lineType(std::uint8_t jww) const {
        return jww >= 1 && jww <= 9 ? jww : tableLineType(jww);
    }
    std::uint8_t pen(std::uint16_t jww) const {
        return jww <= 9 ? static_cast<std::uint8_t>(jww) : tablePen(jww, h_);
    }

    DrawingTables& t_;
    const JwwHeader& h_;
    const JwwObjects* o_ = nullptr;
    // The state of the elements written outside a run.
    JwwCursor c_;
    std::unordered_map<std::uint32_t, std::size_t> definitions_;
    std::vector<bool> onStack_;
    std::vector<JwwEntity> references_;
    // The angles of the arcs stored last, in radians, turned into the tables' fixed point a
    // batch at a time: each conversion is a long chain of dependent steps, and in a loop of
    // nothing else the chains of many arcs overlap, where between the parsing of one arc and
    // the next they do not.
    struct ArcAngles {
        double tilt, start, end;
        std::int32_t slot;
        bool whole;
    };
    std::array<ArcAngles, 256> arcAngles_;
    // Likewise the strings of texts: parsing a text waits on its lengths, one text after the
    // other, and converting strings in between would keep that wait from overlapping the rest.
    std::array<Utf16leString, 256> pendingTexts_;
};

namespace jww_detail {

// A float holds the value only when it is finite and within float's range (neither an
// infinity nor a NaN compares at or below float's largest).
inline bool fitsFloat(double v) {
    return std::fabs(v) <= std::numeric_limits<float>::max();
}

// A test's outcome as a bit, so that several are joined without a branch each.
inline unsigned bit(bool b) {
    return b ? 1u : 0u;
}

// Several values tested at once, one branch for all of them: nearly every element passes.
inline bool allFitFloat(double a, double b) {
    return (bit(fitsFloat(a)) & bit(fitsFloat(b))) != 0;
}
inline bool allFitFloat(double a, double b, double c, double d) {
    return (bit(fitsFloat(a)) & bit(fitsFloat(b)) & bit(fitsFloat(c)) & bit(fitsFloat(d))) != 0;
}

inline double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// x rounded half up, for x in [0, 2^52): there the truncation and the remainder are exact,
// so the half is added to the whole number as an integer, with no library call and no round
// trip through a double.
inline std::int64_t roundHalfUp(double x) {
    const std::int64_t whole = static_cast<std::int64_t>(x);
    return whole + (x - static_cast<double>(whole) >= 0.5);
}

// Degrees in [0, 360) as the tables' fixed point (16 fraction bits). An angle so large that its
// degrees are no longer finite has no direction left: it reads as 0.
inline std::int32_t fixedAngle(double deg) {
    double d = deg;
    if (!(deg >= 0 && deg < 360)) {
        if (!std::isfinite(deg)) return 0;
        d = std::fmod(deg, 360.0);
        if (d < 0) d += 360;
    }
    const std::int64_t fixed = roundHalfUp(d * 65536);
    return fixed >= 360 * 65536 ? 0 : static_cast<std::int32_t>(fixed);
}

// An angle in radians as the tables' fixed point. Zero, the tilt of nearly every arc and the
// start of every circle, is settled without the division.
inline std::int32_t fixedRadians(double radians) {
    return radians == 0 ? 0 : fixedAngle(degrees(radians));
}

inline std::uint8_t layerCode(const JwwBase& b) {
    return static_cast<std::uint8_t>(b.group * 16 + b.layer);
}

} // namespace jww_detail

// Elements past a table's capacity are counted, not stored: the count is what the refusal
// shows. An element whose values no float can hold is left out. Each record is filled field
// by field in its slot: a record built aside and copied in costs a stall on every element.
template <class M, class V>
inline void JwwTableWriter::writeLine(JwwCursor& c, const JwwBase& b, V v, const M& m) {
    using namespace jww_detail;
    double x1, y1, x2, y2;
    m.apply(v[0], v[1], x1, y1);
    m.apply(v[2], v[3], x2, y2);
    if (!allFitFloat(x1, y1, x2, y2)) return;
    if (c.counts.lines++ >= MaxLines) return;
    LineRecord& r = c.t->LineTable[c.counts.lines - 1];
    r.x1 = static_cast<float>(x1), r.y1 = static_cast<float>(y1);
    r.x2 = static_cast<float>(x2), r.y2 = static_cast<float>(y2);
    r.lineType = lineType(b.penStyle);
    r.pen = pen(b.penColour);
    r.layer = layerCode(b);
    r.reserved = {};
}

// A mapping that only moves (the sheet's, for every element outside blocks) leaves the axes as
// they are unless the second one is the longer.
template <class M, class V>
inline void JwwTableWriter::writeArc(JwwCursor& c, const JwwBase& b, V v, std::uint32_t full,
                                     const M& m) {
    const double flatness = v[6], radius = v[2];
    if (m.movesOnly() && flatness <= 1 && flatness >= 0 && radius >= 0)
        return storeArc(c, b, {v[0] + m.e, v[1] + m.f, radius, flatness, v[5], v[3], v[4]}, full);
    JwwAffine affine;
    if constexpr (std::is_same_v<M, JwwShift>)
        affine = m.affine();
    else
        affine = m;
    c = writeMappedArc(c, b, {v[0], v[1], radius, flatness, v[5], v[3], v[4]}, full, affine);
}

// The tables draw counter-clockwise from start to end, a full curve with equal angles.
inline void JwwTableWriter::storeArc(JwwCursor& c, const JwwBase& b, const JwwEllipse& el,
                                     std::uint32_t full) {
    using namespace jww_detail;
    const auto finite = [](double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); };
    if (!(bit(allFitFloat(el.cx, el.cy)) & bit(fitsFloat(el.radius)) & bit(finite(el.flatness)) &
          bit(finite(el.tilt)) & bit(finite(el.start)) & bit(finite(el.sweep))))
        return;
    if (c.counts.arcs++ >= MaxArcs) return;
    ArcRecord& r = c.t->ArcTable[c.counts.arcs - 1];
    r.cx = static_cast<float>(el.cx), r.cy = static_cast<float>(el.cy);
    r.radius = static_cast<float>(el.radius);
    r.flatness = static_cast<std::int16_t>(roundHalfUp(std::clamp(el.flatness, 0.0, 1.0) * 10000));
    const bool whole = full != 0 || std::fabs(el.sweep) >= 2 * std::numbers::pi;
    const double start = el.sweep < 0 ? el.start + el.sweep : el.start;
    arcAngles_[c.pendingArcs++] = {el.tilt, start, start + std::fabs(el.sweep),
                                   static_cast<std::int32_t>(c.counts.arcs - 1), whole};
    if (c.pendingArcs == arcAngles_.size()) finishArcs(*c.t, c.pendingArcs), c.pendingArcs = 0;
    r.lineType = lineType(b.penStyle);
    r.pen = pen(b.penColour);
    r.layer = layerCode(b);
    r.reserved = {};
}

template <class M, class V>
inline void JwwTableWriter::writePoint(JwwCursor& c, const JwwBase& b, V v, const M& m) {
    using namespace jww_detail;
    double x, y;
    m.apply(v[0], v[1], x, y);
    if (!allFitFloat(x, y)) return;
    if (c.counts.points++ >= MaxPoints) return;
    PointRecord& r = c.t->PointTable[c.counts.points - 1];
    r.x = static_cast<float>(x), r.y = static_cast<float>(y);
    r.layer = layerCode(b);
    r.pen = pen(b.penColour);
    r.reserved = {};
}

template <class M, class V>
inline std::string* JwwTableWriter::writeText(JwwCursor& c, const JwwBase& b, V v,
                                              std::uint32_t type, const M& m) {
    using namespace jww_detail;
    constexpr std::uint16_t VerticalTextFlag = 0x0020;
    constexpr std::uint8_t TableVerticalFlag = 0x20;
    double x1, y1, x2, y2;
    m.apply(v[0], v[1], x1, y1);
    m.apply(v[2], v[3], x2, y2);
    if (!allFitFloat(x1, y1, x2, y2)) return nullptr;
    if (c.counts.texts++ >= MaxTexts) return nullptr;
    TextRecord& r = c.t->TextTable[c.counts.texts - 1];
    r.x1 = static_cast<float>(x1), r.y1 = static_cast<float>(y1);
    r.x2 = static_cast<float>(x2), r.y2 = static_cast<float>(y2);
    r.textAddress = 0;
    const std::uint32_t style = type % 10000;
    r.style = style >= 1 && style <= 10 ? static_cast<std::uint8_t>(style) : nearestStyle(v[5]);
    r.layer = layerCode(b);
    r.flags = b.flags & VerticalTextFlag ? TableVerticalFlag : 0;
    r.reserved = 0;
    return c.t->TextStrings.ownedSlot(static_cast<std::size_t>(c.counts.texts - 1));
}

} // namespace kestrel
