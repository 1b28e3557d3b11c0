// Writing JWW elements into the drawing tables: block expansion, ellipse mapping, pens.
#include "drawing/jww_table_writer.h"

#include "drawing/jww_reader.h"

namespace kestrel {

JwwTableWriter::JwwTableWriter(DrawingTables& t, const JwwHeader& h) : t_(t), h_(h) {
    const JwwSheet sheet = jwwSheet(h.paper);
    c_.t = &t;
    // Paper millimetres about the sheet's centre become millimetres from its lower left.
    c_.sheet.e = sheet.width / 2;
    c_.sheet.f = sheet.height / 2;
}

void JwwTableWriter::take(JwwEntity& e) {
    if (e.kind == JwwKind::Block) return references_.push_back(std::move(e));
    const double* v = e.v.data();
    switch (e.kind) {
    case JwwKind::Line:
        return line(c_, e.base, v);
    case JwwKind::Arc:
        return arc(c_, e.base, v, e.number);
    case JwwKind::Point:
        return point(c_, e.base, v);
    case JwwKind::Text:
        if (std::string* s = text(c_, e.base, v, e.number)) *s = e.text;
        return;
    case JwwKind::Block:
        break;
    }
}

void JwwTableWriter::expandReferences(const JwwObjects& o) {
    o_ = &o;
    for (std::size_t i = 0; i < o.blocks.size(); ++i)
        definitions_.emplace(o.blocks[i].number, i); // the first of equal numbers counts
    onStack_.assign(o.blocks.size(), false);
    writeList(references_, c_.sheet.affine(), 0, /*topLevel=*/true);
    finishArcs(t_, c_.pendingArcs);
    finishTexts(c_.pendingTexts);
    c_.pendingArcs = c_.pendingTexts = 0;
}

void JwwTableWriter::finishTexts(std::size_t n) {
    assignUtf16leAsSjis(std::span<const Utf16leString>(pendingTexts_.data(), n));
}

void JwwTableWriter::finishArcs(DrawingTables& t, std::size_t n) {
    using jww_detail::fixedRadians;
    for (std::size_t i = 0; i < n; ++i) {
        const ArcAngles& a = arcAngles_[i];
        ArcRecord& r = t.ArcTable[static_cast<std::size_t>(a.slot)];
        r.tilt = fixedRadians(a.tilt);
        r.startAngle = fixedRadians(a.start);
        r.endAngle = a.whole ? r.startAngle : fixedRadians(a.end);
    }
}

void JwwTableWriter::clearWritten() {
    const JwwCounts& counts = c_.counts;
    c_.pendingArcs = c_.pendingTexts = 0;
    std::fill_n(t_.LineTable.begin(), std::min<long>(counts.lines, MaxLines), LineRecord{});
    std::fill_n(t_.ArcTable.begin(), std::min<long>(counts.arcs, MaxArcs), ArcRecord{});
    std::fill_n(t_.TextTable.begin(), std::min<long>(counts.texts, MaxTexts), TextRecord{});
    for (long i = 0; i < std::min<long>(counts.texts, MaxTexts); ++i) t_.TextStrings[i].clear();
    std::fill_n(t_.PointTable.begin(), std::min<long>(counts.points, MaxPoints), PointRecord{});
}

bool JwwTableWriter::budgetExceeded() const {
    return c_.visits > MaxExpansionVisits;
}

void JwwTableWriter::writeList(const std::vector<JwwEntity>& list, const JwwAffine& m, int depth,
                               bool topLevel) {
    for (const JwwEntity& e : list) {
        if (++c_.visits > MaxExpansionVisits) return;
        writeEntity(e, m, depth, topLevel);
    }
}

void JwwTableWriter::writeEntity(const JwwEntity& e, const JwwAffine& m, int depth, bool topLevel) {
    const double* v = e.v.data();
    switch (e.kind) {
    case JwwKind::Line:
        return writeLine(c_, e.base, v, m);
    case JwwKind::Arc:
        return writeArc(c_, e.base, v, e.number, m);
    case JwwKind::Point:
        return writePoint(c_, e.base, v, m);
    case JwwKind::Text:
        if (topLevel && isSettingsText(v)) return;
        if (std::string* s = writeText(c_, e.base, v, e.number, m)) *s = e.text;
        return;
    case JwwKind::Block:
        return writeBlock(e, m, depth);
    }
}

// Scale, then turn, then move to the insertion point, inside the mapping of the reference.
void JwwTableWriter::writeBlock(const JwwEntity& e, const JwwAffine& m, int depth) {
    const auto found = definitions_.find(e.number);
    // Past a capacity the drawing is refused anyway: expanding further is work for nothing.
    if (found == definitions_.end() || depth >= MaxBlockDepth || c_.counts.over()) return;
    const std::size_t index = found->second;
    if (onStack_[index]) return; // a block that contains itself
    const double c = std::cos(e.v[4]), s = std::sin(e.v[4]);
    const JwwAffine own{c * e.v[2], -s * e.v[3], s * e.v[2], c * e.v[3], e.v[0], e.v[1]};
    onStack_[index] = true;
    writeList(o_->blocks[index].entities, own.then(m), depth + 1, /*topLevel=*/false);
    onStack_[index] = false;
}

// The style whose height is nearest, for a text of free size (the tables size texts by style).
std::uint8_t JwwTableWriter::nearestStyle(double height) const {
    std::uint8_t best = 1;
    for (int s = 1; s <= 10; ++s)
        if (std::fabs(h_.textStyles[s - 1].height - height) <
            std::fabs(h_.textStyles[best - 1].height - height))
            best = static_cast<std::uint8_t>(s);
    return best;
}

JwwCursor JwwTableWriter::writeMappedArc(JwwCursor c, const JwwBase& b, const JwwEllipse& el,
                                         std::uint32_t full, const JwwAffine& m) {
    storeArc(c, b, mapJwwEllipse(el, m), full);
    return c;
}

// The two conjugate half-diameters p and q are turned into the principal axes, and the
// parameter angle moves with them.
JwwEllipse mapJwwEllipse(const JwwEllipse& in, const JwwAffine& m) {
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
    JwwEllipse out{};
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

} // namespace kestrel
