// JwwComposer: the header field by field, and the archive's tags and indices in file order.
#include "drawing/jww_composer.h"

#include "drawing/byte_writer.h"
#include "platform/file_replace.h"
#include "platform/text_encoding.h"

#include <bit>
#include <map>

namespace kestrel {

// Collects drawing settings and entities as plain values and turns them into JWW bytes only when
// bytes() runs. The setters return the composer for chaining; entities pass through current() into
// the main list or the block opened last. bytes() then drives one Writer through header, entity
// list, block definitions and images, so version and string form may be set at any point before
// it. The Writer's class map and index counter are shared by the main list and the nested ones,
// which makes the order of writing part of the format. fromTables() fills a composer from drawing
// tables.
std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; a continuation byte (0x80-0xBF) found here
        // leads nothing and gives 0.
        const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        // Only one byte is consumed per U+FFFD, so the loop moves on and resynchronises: E3 81 at
        // the end of the string gives two of them.
        if (n == 0 || i + n > s.size()) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // The mask strips the length bits: for E3 81 82, n is 3, the mask 0x0F leaves 3, and two
        // shifts by 6 give 0xC1, then U+3042.
        std::uint32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (c >= 0x10000) {
            // Surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D give D83D and
            // whose low ten bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | c >> 10);
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

JwwComposer::JwwComposer() {
    scales_.fill(1);
    // State 2 is editable and 3 is written to; group 0 gets the 3 because the header names group 0
    // as the one written to.
    groupStates_.fill(2);
    groupStates_[0] = 3;
    for (auto& g : layerStates_) g.fill(2);
    // Jw_cad's own defaults: background, then cyan, black, green, yellow, magenta, blue, ...
    pens_ = {0xFFFFFF, 0xFFFF00, 0x000000, 0x00FF00, 0x00FFFF,
             0xFF00FF, 0xFF0000, 0x808000, 0x0000FF, 0x808080};
    // Style 1 sits at index 0 with size 2 and colour 1; the modulo keeps colours within 1-9, so
    // style 10 has size 11 and colour 1 again.
    for (int s = 0; s < 10; ++s)
        styles_[s] = {2.0 + s, 2.0 + s, 0, static_cast<std::uint32_t>(1 + s % 9)};
}

JwwComposer& JwwComposer::version(std::uint32_t v) {
    return version_ = v, *this;
}
JwwComposer& JwwComposer::unicodeStrings(bool u) {
    return unicode_ = u, *this;
}
JwwComposer& JwwComposer::memo(std::string_view s) {
    return memo_ = utf8ToUtf16(s), *this;
}
JwwComposer& JwwComposer::paper(std::uint32_t code) {
    return paper_ = code, *this;
}
// Indices go through at(), so a group outside 0-15, negative ones included, throws
// std::out_of_range; the value itself is stored unchecked.
JwwComposer& JwwComposer::groupScale(int g, double s) {
    return scales_.at(g) = s, *this;
}
JwwComposer& JwwComposer::groupState(int g, std::uint32_t s) {
    return groupStates_.at(g) = s, *this;
}
JwwComposer& JwwComposer::layerState(int g, int l, std::uint32_t s) {
    return layerStates_.at(g).at(l) = s, *this;
}
// Names lie flat and group-major, as the file has them: group 2, layer 3 is entry 35.
JwwComposer& JwwComposer::layerName(int g, int l, std::string_view s) {
    return layerNames_.at(g * 16 + l) = utf8ToUtf16(s), *this;
}
JwwComposer& JwwComposer::groupName(int g, std::string_view s) {
    return groupNames_.at(g) = utf8ToUtf16(s), *this;
}
JwwComposer& JwwComposer::penColour(int pen, std::uint32_t c) {
    return pens_.at(pen) = c, *this;
}
// Colour 100 is entry 0 and 356 is entry 256; other numbers throw.
JwwComposer& JwwComposer::sxfColour(int n, std::uint32_t c) {
    return sxf_.at(n - 100) = c, *this;
}
JwwComposer& JwwComposer::textStyle(int s, double w, double h, double d, std::uint32_t c) {
    return styles_.at(s - 1) = {w, h, d, c}, *this;
}

// beginBlock() pushes its block before it sets inBlock_, so back() exists here. Use the reference
// at once: a later beginBlock() may move the blocks.
std::vector<JwwComposer::Object>& JwwComposer::current() {
    return inBlock_ ? blocks_.back().objects : main_;
}

JwwComposer& JwwComposer::line(double x1, double y1, double x2, double y2, JwwAttributes a) {
    current().push_back({Kind::Line, a, {x1, y1, x2, y2}, 0, false, {}, {}});
    return *this;
}
JwwComposer& JwwComposer::arc(double cx, double cy, double r, double start, double sweep,
                              double tilt, double flatness, bool full, JwwAttributes a) {
    // The values are stored in file order, because object() writes the first seven straight
    // through; number carries the full-circle word.
    current().push_back(
        {Kind::Arc, a, {cx, cy, r, start, sweep, tilt, flatness}, full ? 1u : 0u, false, {}, {}});
    return *this;
}
JwwComposer& JwwComposer::circle(double cx, double cy, double r, JwwAttributes a) {
    return arc(cx, cy, r, 0, 2 * 3.14159265358979323846, 0, 1, true, a);
}
JwwComposer& JwwComposer::point(double x, double y, JwwAttributes a, bool temporary, bool marker) {
    // Line type 100 is what makes pointBody() append the marker's fields, so a marker overrides
    // the caller's line type.
    if (marker) a.lineType = 100;
    current().push_back({Kind::Point, a, {x, y}, temporary ? 1u : 0u, marker, {}, {}});
    return *this;
}
JwwComposer& JwwComposer::text(double x1, double y1, double x2, double y2, std::string_view s,
                               std::uint32_t type, JwwAttributes a, double sizeY, double angle) {
    current().push_back(
        {Kind::Text, a, {x1, y1, x2, y2, sizeY, sizeY, 0, angle}, type, false, utf8ToUtf16(s), {}});
    return *this;
}
JwwComposer& JwwComposer::text16(double x1, double y1, double x2, double y2,
                                 std::u16string_view units, std::uint32_t type, JwwAttributes a) {
    // The units are not converted or checked here, so unpaired surrogates can be put into a UTF-16
    // file.
    current().push_back(
        {Kind::Text, a, {x1, y1, x2, y2, 3, 3, 0, 0}, type, false, std::u16string(units), {}});
    return *this;
}
JwwComposer& JwwComposer::settingsText(std::string_view s) {
    JwwAttributes a;
    a.lineType = 9, a.colour = 9;
    return text(0, -1000, 0, -1000, s, 1, a);
}
JwwComposer& JwwComposer::solid(double x1, double y1, double x2, double y2, double x3, double y3,
                                double x4, double y4, JwwAttributes a) {
    // The file wants corner 1, then 4, 2 and 3, so the reordering happens here and object() writes
    // the eight values as they stand.
    current().push_back({Kind::Solid, a, {x1, y1, x4, y4, x2, y2, x3, y3}, 0, false, {}, {}});
    return *this;
}
JwwComposer& JwwComposer::blockReference(double x, double y, double sx, double sy, double rot,
                                         std::uint32_t def, JwwAttributes a) {
    current().push_back({Kind::Block, a, {x, y, sx, sy, rot}, def, false, {}, {}});
    return *this;
}
JwwComposer& JwwComposer::dimension(double x1, double y1, double x2, double y2, std::string_view s,
                                    JwwAttributes a) {
    current().push_back(
        {Kind::Dimension, a, {x1, y1, x2, y2}, 1, false, utf8ToUtf16(s), {x1, y1 + 1, x2, y2 + 1}});
    return *this;
}
JwwComposer& JwwComposer::nullObject() {
    // A default Object has Kind::Null. It adds to the list's count but is written as a bare zero
    // tag and takes no archive index.
    current().push_back({});
    return *this;
}
// Blocks do not nest: a second call without endBlock() leaves the first block as it is and sends
// later entities to the new one.
JwwComposer& JwwComposer::beginBlock(std::uint32_t number, std::string_view name) {
    blocks_.push_back({number, utf8ToUtf16(name), {}});
    inBlock_ = true;
    return *this;
}
JwwComposer& JwwComposer::endBlock() {
    return inBlock_ = false, *this;
}
JwwComposer& JwwComposer::image(std::string_view name, std::string_view bytes) {
    images_.emplace_back(std::string(name), std::string(bytes));
    return *this;
}
// Replaces the count written before the main list only; the objects that follow stay the same, and
// nested lists write their true size.
JwwComposer& JwwComposer::entityCount(std::uint32_t n) {
    return entityCount_ = n, *this;
}
JwwComposer& JwwComposer::blockCount(std::uint32_t n) {
    return blockCount_ = n, *this;
}
JwwComposer& JwwComposer::escapedCounts(bool on) {
    return escapedCounts_ = on, *this;
}
JwwComposer& JwwComposer::bigTags(bool on) {
    return bigTags_ = on, *this;
}
JwwComposer& JwwComposer::signature(std::string_view s) {
    return signature_ = s, *this;
}

// The bytes, with the archive's one index counter shared by every list.
struct JwwComposer::Writer {
    const JwwComposer& c;
    ByteWriter out;
    // Class name to the archive index the class took when it was first written.
    std::map<std::string, std::uint32_t> classes;
    // Index 0 stands for the null object, so numbering starts at 1.
    std::uint32_t next = 1;

    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    // Low word first: the double 1.0 goes out as 0, then 0x3FF00000.
    void U64(std::uint64_t v) {
        out.U32(static_cast<std::uint32_t>(v)), out.U32(static_cast<std::uint32_t>(v >> 32));
    }
    // Up to 254 the length is one byte; 255 becomes 0xFF and a word. 0xFFFE may not appear as that
    // word, since 0xFF 0xFFFE marks a UTF-16 string, so lengths from there on take 0xFFFF and a
    // double word.
    void length(std::uint32_t n) {
        if (n < 0xFF) return out.U8(static_cast<std::uint8_t>(n));
        out.U8(0xFF);
        if (n < 0xFFFE) return out.U16(static_cast<std::uint16_t>(n));
        out.U16(0xFFFF), out.U32(n);
    }
    void String(const std::u16string& s) {
        if (!c.unicode_) {
            const std::string sjis = utf16ToSjis(s);
            // The length counts bytes in CP932 but code units in UTF-16: a kana is 2 here and 1
            // below.
            length(static_cast<std::uint32_t>(sjis.size()));
            return out.Bytes(sjis);
        }
        out.U8(0xFF), out.U16(0xFFFE);
        length(static_cast<std::uint32_t>(s.size()));
        for (char16_t u : s) out.U16(u);
    }
    void Count(std::uint32_t n) {
        // 0xFFFF announces the long form, so a count of exactly 65535 has to be escaped too.
        if (n < 0xFFFF && !c.escapedCounts_) return out.U16(static_cast<std::uint16_t>(n));
        out.U16(0xFFFF), out.U32(n);
    }
    // Declares a class at its first use and refers back to it afterwards. For line, line, arc:
    // CDataSen takes index 1 and its object 2, the second line is tagged 0x8001 and takes 3, then
    // CDataEnko takes 4 and the arc 5.
    void tag(const std::string& name) {
        const auto found = classes.find(name);
        if (found == classes.end()) {
            out.U16(0xFFFF), out.U16(static_cast<std::uint16_t>(c.version_));
            out.U16(static_cast<std::uint16_t>(name.size())), out.Bytes(name);
            classes[name] = next++;
        } else if (c.bigTags_) {
            out.U16(0x7FFF), out.U32(0x80000000u | found->second);
        } else {
            out.U16(static_cast<std::uint16_t>(0x8000 | found->second));
        }
        // Objects are never referred to, but the reader counts them; without this step classes
        // declared later would get the wrong index.
        ++next; // the object itself
    }
    void base(const JwwAttributes& a) {
        out.U32(a.curve), out.U8(a.lineType), out.U16(a.colour);
        // The pen width exists from version 351, making the base 15 bytes instead of 13.
        if (c.version_ >= 351) out.U16(a.width);
        out.U16(a.layer), out.U16(a.group), out.U16(a.flags);
    }
    void lineBody(const JwwAttributes& a, const std::array<double, 8>& v) {
        base(a);
        for (int i = 0; i < 4; ++i) F64(v[i]);
    }
    void textBody(const JwwAttributes& a, double x1, double y1, double x2, double y2,
                  std::uint32_t type, double size, double angle, const std::u16string& s) {
        base(a);
        F64(x1), F64(y1), F64(x2), F64(y2), out.U32(type);
        F64(size), F64(size), F64(0), F64(angle);
        // The font name comes before the text itself; a reader has to step over it, so it cannot
        // be left out.
        String(u"ＭＳ ゴシック");
        String(s);
    }
    void pointBody(const JwwAttributes& a, double x, double y, std::uint32_t temporary) {
        base(a);
        F64(x), F64(y), out.U32(temporary);
        // The marker's code, turn and scale, present only with line type 100; readers decide by
        // the same value whether to expect these 20 bytes.
        if (a.lineType == 100) out.U32(1), F64(0), F64(1);
    }
    void object(const Object& o);
    void list(const std::vector<Object>& objects, std::optional<std::uint32_t> count) {
        // The declared count may differ from the number of objects, yet the loop writes exactly
        // those held.
        Count(count.value_or(static_cast<std::uint32_t>(objects.size())));
        for (const Object& o : objects) object(o);
    }
    void header();
};

void JwwComposer::Writer::object(const Object& o) {
    switch (o.kind) {
    case Kind::Null:
        return out.U16(0);
    case Kind::Line:
        return tag("CDataSen"), lineBody(o.a, o.v);
    case Kind::Arc:
        tag("CDataEnko"), base(o.a);
        for (int i = 0; i < 7; ++i) F64(o.v[i]);
        return out.U32(o.number);
    case Kind::Point:
        return tag("CDataTen"), pointBody(o.a, o.v[0], o.v[1], o.number);
    case Kind::Text:
        return tag("CDataMoji"),
               textBody(o.a, o.v[0], o.v[1], o.v[2], o.v[3], o.number, o.v[5], o.v[7], o.text);
    case Kind::Solid:
        tag("CDataSolid"), base(o.a);
        for (double v : o.v) F64(v);
        // Colour 10 means the solid brings its own RGB value, so one more word must follow.
        if (o.a.colour == 10) out.U32(0x00808080);
        return;
    case Kind::Block:
        tag("CDataBlock"), base(o.a);
        for (int i = 0; i < 5; ++i) F64(o.v[i]);
        return out.U32(o.number);
    case Kind::Dimension: {
        // The parts of a dimension are stored by value: each has its own base but no tag, so the
        // whole dimension takes a single object index.
        tag("CDataSunpou"), base(o.a);
        lineBody(o.a, o.v);
        textBody(o.a, o.extra[0], o.extra[1], o.extra[2], o.extra[3], 1, 3, 0, o.text);
        // Before version 420 the record ends with the text; the SXF mode, extension lines and
        // points would be taken for the next tag.
        if (c.version_ < 420) return;
        out.U16(0);
        lineBody(o.a, {o.v[0], o.v[1], o.v[0], o.v[1] - 5});
        lineBody(o.a, {o.v[2], o.v[3], o.v[2], o.v[3] - 5});
        // i % 2 * 2 runs 0, 2, 0, 2, so the two ends of the dimension line are each written twice
        // to make the four points.
        for (int i = 0; i < 4; ++i) pointBody(o.a, o.v[i % 2 * 2], o.v[i % 2 * 2 + 1], 0);
        return;
    }
    }
}

// The fields carry no names or lengths, so count, width and order must match readJwwHeader()
// exactly; one word too many shifts everything after it.
void JwwComposer::Writer::header() {
    const std::uint32_t v = c.version_;
    out.Bytes(c.signature_), out.U32(v), String(c.memo_), out.U32(c.paper_);
    out.U32(0); // the group written to
    for (int g = 0; g < 16; ++g) {
        // State, layer written to, scale and protection; then each layer's state and protection.
        out.U32(c.groupStates_[g]), out.U32(0), F64(c.scales_[g]), out.U32(0);
        for (int l = 0; l < 16; ++l) out.U32(c.layerStates_[g][l]), out.U32(0);
    }
    for (int i = 0; i < 14 + 5 + 1; ++i) out.U32(0);
    out.U32(v >= 600 ? static_cast<std::uint32_t>(-300) : 100);
    F64(0), F64(0), F64(1), out.U32(0), out.U32(0);
    for (int i = 0; i < 5; ++i) F64(i == 0 ? 4 : 0);
    for (const auto& name : c.layerNames_) String(name);
    for (const auto& name : c.groupNames_) String(name);
    F64(0), F64(35), out.U32(0), F64(0);
    if (v >= 300) F64(0), F64(100);
    out.U32(0);
    for (int i = 0; i < 6; ++i) F64(1);
    // From version 300 there are eight views of three doubles and a word, then two text-background
    // records of the same shape; older files have twelve plain doubles.
    if (v >= 300) {
        for (int i = 0; i < 8; ++i) F64(1), F64(0), F64(0), out.U32(0);
        F64(0), F64(0), F64(0), out.U32(0), F64(0), F64(0), F64(0), out.U32(0);
    } else {
        for (int i = 0; i < 12; ++i) F64(0);
    }
    for (int i = 0; i < 11; ++i) F64(0);
    for (int p = 0; p < 10; ++p) out.U32(c.pens_[p]), out.U32(1);
    // The printer's pens reuse the screen colours and add a dot size to each.
    for (int p = 0; p < 10; ++p) out.U32(c.pens_[p]), out.U32(1), F64(0.3);
    // The terms follow the reader's groups: line types, random lines, double-length types, flags,
    // and time with eye settings, 89 words together.
    for (int i = 0; i < 32 + 25 + 16 + 11 + 5; ++i) out.U32(0);
    for (int i = 0; i < 5 + 4; ++i) F64(0);
    out.U32(0), out.U32(0x00808080);
    // The SXF tables exist from version 420: 257 colours, 257 named entries, then 33 line-type
    // patterns and their 33 named definitions.
    if (v >= 420) {
        for (std::uint32_t colour : c.sxf_) out.U32(colour), out.U32(1);
        for (int i = 0; i < 257; ++i) String(u""), out.U32(0), out.U32(1), F64(0.3);
        for (int i = 0; i < 33 * 4; ++i) out.U32(0);
        for (int i = 0; i < 33; ++i) {
            String(u""), out.U32(0);
            for (int k = 0; k < 10; ++k) F64(0);
        }
    }
    for (const auto& s : c.styles_) F64(s.width), F64(s.height), F64(s.spacing), out.U32(s.colour);
    F64(3), F64(3), F64(0), out.U32(1), out.U32(1);
    F64(0), F64(0), out.U32(0);
    for (int i = 0; i < 6; ++i) F64(0);
}

std::vector<std::uint8_t> JwwComposer::bytes() const {
    // A fresh Writer per call restarts the index at 1 and forgets declared classes, so bytes() can
    // be called repeatedly.
    Writer w{*this, {}, {}, 1};
    w.header();
    w.list(main_, entityCount_);
    w.Count(blockCount_.value_or(static_cast<std::uint32_t>(blocks_.size())));
    for (const Block& b : blocks_) {
        // The definition takes its index before its nested list is written, the order in which the
        // reader counts.
        w.tag("CDataList");
        w.base({});
        w.out.U32(b.number), w.out.U32(1), w.out.U32(0x68000000); // a time in 2025
        w.String(b.name);
        // The nested list uses the same Writer, so a line here refers back to CDataSen if the main
        // list already declared it.
        w.list(b.objects, std::nullopt);
    }
    // Images are left out below version 700. Their count is a plain double word that blockCount()
    // and escapedCounts() do not affect.
    if (version_ >= 700) {
        w.out.U32(static_cast<std::uint32_t>(images_.size()));
        for (const auto& [name, data] : images_) {
            w.String(utf8ToUtf16(name));
            w.out.U32(static_cast<std::uint32_t>(data.size()));
            w.out.Bytes(data);
        }
    }
    return std::move(w.out.bytes());
}

namespace {

JwwAttributes attributesOf(std::uint8_t lineType, std::uint8_t pen, std::uint8_t layer) {
    JwwAttributes a;
    a.lineType = lineType, a.colour = pen;
    // The table's single layer number splits into group and layer: 35 becomes group 2, layer 3.
    a.group = static_cast<std::uint16_t>(layer / 16),
    a.layer = static_cast<std::uint16_t>(layer % 16);
    return a;
}

// Both flags set give 2 (editable), one gives 1 (display only), none gives 0 (hidden); 3 never
// results.
std::uint32_t stateOf(std::uint8_t a, std::uint8_t b) {
    return a + b >= 2 ? 2u : a + b == 1 ? 1u : 0u;
}

} // namespace

JwwComposer JwwComposer::fromTables(const DrawingTables& t) {
    // Tables measure from elsewhere than the sheet's centre, where the drawing has its origin, so
    // table point (210, 148.5) becomes (0, 0).
    constexpr double Cx = 210, Cy = 148.5; // the centre of the A3 sheet
    constexpr double Rad = 3.14159265358979323846 / 180;
    JwwComposer c;
    c.paper(3);
    for (int g = 0; g < 16; ++g) {
        c.groupScale(g, t.GroupScale[g]);
        // Entry 0 of a state row belongs to the group itself, so layer l is found at l + 1.
        c.groupState(g, stateOf(t.stateA[g][0], t.stateB[g][0]));
        for (int l = 0; l < 16; ++l)
            c.layerState(g, l, stateOf(t.stateA[g][l + 1], t.stateB[g][l + 1]));
    }
    // LineLast is the last index in use, not a count; a negative one gives no pass.
    for (int i = 0; i <= t.LineLast; ++i) {
        const LineRecord& r = t.LineTable[i];
        c.line(r.x1 - Cx, r.y1 - Cy, r.x2 - Cx, r.y2 - Cy,
               attributesOf(r.lineType, r.pen, r.layer));
    }
    for (int i = 0; i <= t.ArcLast; ++i) {
        const ArcRecord& r = t.ArcTable[i];
        // Angles are degrees in 16.16 fixed point: 5898240 is 90.
        const double start = r.startAngle / 65536.0, end = r.endAngle / 65536.0;
        const bool full = r.startAngle == r.endAngle;
        // Equal ends mean a full circle, not an empty arc. An arc across zero is wrapped: from 350
        // to 10 the sweep is 10 - 350 + 360 = 20.
        const double sweep = full ? 360 : end > start ? end - start : end - start + 360;
        c.arc(r.cx - Cx, r.cy - Cy, r.radius, start * Rad, sweep * Rad, r.tilt / 65536.0 * Rad,
              r.flatness / 10000.0, full, attributesOf(r.lineType, r.pen, r.layer));
    }
    for (int i = 0; i <= t.TextLast; ++i) {
        const TextRecord& r = t.TextTable[i];
        JwwAttributes a = attributesOf(1, 1, r.layer);
        // Only this bit of the record's flags is carried over.
        if (r.flags & 0x20) a.flags = 0x0020;
        c.text(r.x1 - Cx, r.y1 - Cy, r.x2 - Cx, r.y2 - Cy, sjisToUtf8(t.TextStrings[i]), r.style,
               a);
    }
    for (int i = 0; i <= t.PointLast; ++i) {
        const PointRecord& r = t.PointTable[i];
        c.point(r.x - Cx, r.y - Cy, attributesOf(1, r.pen, r.layer));
    }
    return c;
}

bool JwwComposer::writeFile(const std::string& path) const {
    // The bytes are complete in memory before the file is touched.
    return replaceFileWhole(path, bytes());
}

} // namespace kestrel
