// Composing JWC drawings byte by byte, in the order the reader takes them.
#include "drawing/jwc_composer.h"

#include "drawing/byte_writer.h"
#include "drawing/jwc_format.h"
#include "platform/file_replace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kestrel {

namespace {

using jwc::FirstFieldOfBlock;
using jwc::IdentificationText;
using jwc::LastField;
using jwc::LongVariantText;
using jwc::NamesBlockSize;
using jwc::ShortVariantText;

// Text sizes in tenths of a millimetre of styles 0-10, as a fresh Jw_cad drawing has them.
constexpr std::array<std::int16_t, 11> DefaultStyleSizes = {20, 20, 25, 30, 40, 50,
                                                            60, 70, 80, 90, 100};

// Segment and offset as four hexadecimal digits each, joined by a colon.
std::string addressText(std::uint32_t address) {
    // Nine characters and the closing zero need ten bytes, so the buffer has room to spare. The
    // default base 0x40000000 comes out as "4000:0000".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04X:%04X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFFu));
    return buffer;
}

// std::to_chars gives the shortest text that reads back to the same double, and ignores the
// locale. A decimal comma would split the number in two, since commas separate the header fields.
// A float is widened first, so 420 gives "420" but 0.1f gives "0.10000000149011612".
std::string numberText(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void zeroPadded(ByteWriter& w, std::string_view s, std::size_t n) {
    w.Bytes(s.substr(0, n));
    if (s.size() < n) w.Fill(n - s.size(), 0);
}

// Clearing the slot first keeps the tail of a longer earlier name from showing behind a shorter
// one. The cut counts bytes, so it can fall inside a double-byte Shift-JIS character.
template <std::size_t N> void copyName(std::array<std::uint8_t, N>& slot, std::string_view name) {
    slot.fill(0);
    for (std::size_t i = 0; i < N && i < name.size(); ++i)
        slot[i] = static_cast<std::uint8_t>(name[i]);
}

// Appends what a ByteWriter built to the file being composed.
void append(std::vector<std::uint8_t>& out, const ByteWriter& w) {
    out.insert(out.end(), w.bytes().begin(), w.bytes().end());
}

} // namespace

JwcComposer::JwcComposer() : identification_(IdentificationText), variantText_(ShortVariantText) {
    fields_.at(13) = "3"; // A3
    fields_.at(32) = "420";
    // The second and third attributes both take the default size, so style 3 gets 30 in each,
    // which is 3.0 mm. All styles start with pen 1.
    for (std::size_t i = 0; i < styles_.size(); ++i)
        styles_[i] = TextStyle{1, DefaultStyleSizes[i], DefaultStyleSizes[i], 0};
    groupScales_.fill(1);
    allStates(1, 1);
}

JwcComposer& JwcComposer::variant(int v) {
    // Any value but 0 is stored as 1, so the code that picks the scale width and the section
    // offsets meets two cases only.
    variant_ = v == 0 ? 0 : 1;
    variantText_ = variant_ == 0 ? ShortVariantText : LongVariantText;
    return *this;
}

JwcComposer& JwcComposer::identification(std::string_view text) {
    identification_ = text;
    return *this;
}

JwcComposer& JwcComposer::variantText(std::string_view text) {
    variantText_ = text;
    return *this;
}

JwcComposer& JwcComposer::freeText(std::string_view text) {
    freeText_ = text;
    return *this;
}

JwcComposer& JwcComposer::unreadText(std::string_view text) {
    unreadText_ = text;
    return *this;
}

JwcComposer& JwcComposer::field(int number, std::string_view text) {
    // The array also has slots 0 and 1, which at() would accept although no block writes them,
    // hence the explicit check. The text goes in as given: a comma inside it adds a field and
    // shifts the later ones of its block.
    if (number < 2 || number > LastField) throw std::out_of_range("JWC header field number");
    fields_.at(number) = std::string(text);
    return *this;
}

JwcComposer& JwcComposer::headerBlock(int block, std::string_view raw) {
    // A raw block wins over every field() of that block when the header is written, whichever was
    // set first. fieldText() does not look at raw blocks and still answers with the field.
    blocks_.at(block) = std::string(raw);
    return *this;
}

JwcComposer& JwcComposer::paperCode(int code) {
    return field(13, std::to_string(code));
}

JwcComposer& JwcComposer::sheetWidth(float w) {
    return field(32, numberText(w));
}

JwcComposer& JwcComposer::setting(int index, std::uint32_t first, std::uint32_t second,
                                  std::uint8_t third) {
    settings_.at(index) = SettingsEntry{first, second, third};
    return *this;
}

JwcComposer& JwcComposer::textStyle(int style, std::int16_t attr1, std::int16_t attr2,
                                    std::int16_t attr3, std::int16_t attr4) {
    styles_.at(style) = TextStyle{attr1, attr2, attr3, attr4};
    return *this;
}

JwcComposer& JwcComposer::groupScale(int group, float scale) {
    // The scale is kept as a float and rounded only when written, so variant() may be called
    // before or after this.
    groupScales_.at(group) = scale;
    return *this;
}

JwcComposer& JwcComposer::groupState(int group, std::uint8_t stateA, std::uint8_t stateB) {
    stateA_.at(group)[0] = stateA;
    stateB_.at(group)[0] = stateB;
    return *this;
}

JwcComposer& JwcComposer::layerState(int code, std::uint8_t stateA, std::uint8_t stateB) {
    // The indexing below is unchecked. Code 35 is group 2, layer 3, stored at index 4. Without
    // this check code -1 would land on index 0 of group 0 and overwrite the group's own byte, and
    // 256 would run past the last group.
    if (code < 0 || code > 255) throw std::out_of_range("layer code");
    stateA_[layerGroup(code)][layerNumber(code) + 1] = stateA;
    stateB_[layerGroup(code)][layerNumber(code) + 1] = stateB;
    return *this;
}

JwcComposer& JwcComposer::allStates(std::uint8_t stateA, std::uint8_t stateB) {
    // The fill includes index 0, the group byte, so earlier groupState() and layerState() calls
    // are lost. Set single states after this.
    for (auto& group : stateA_) group.fill(stateA);
    for (auto& group : stateB_) group.fill(stateB);
    return *this;
}

JwcComposer& JwcComposer::groupTrailer(int index, std::uint8_t value) {
    trailer_.at(index) = value;
    return *this;
}

JwcComposer& JwcComposer::line(const LineRecord& r) {
    lines_.push_back(r);
    return *this;
}

JwcComposer& JwcComposer::line(float x1, float y1, float x2, float y2, std::uint8_t lineType,
                               std::uint8_t pen, std::uint8_t layer) {
    return line(LineRecord{x1, y1, x2, y2, lineType, pen, layer, {}});
}

JwcComposer& JwcComposer::arc(const ArcRecord& r) {
    arcs_.push_back(r);
    return *this;
}

JwcComposer& JwcComposer::circle(float cx, float cy, float radius, std::uint8_t lineType,
                                 std::uint8_t pen, std::uint8_t layer) {
    return arc(ArcRecord{cx, cy, radius, 10000, 0, 0, 0, lineType, pen, layer, {}});
}

JwcComposer& JwcComposer::text(const TextRecord& r, std::string_view str) {
    // With no address of its own, the text gets one at writing time, so a later textAreaBase()
    // still moves it.
    texts_.push_back(ComposedText{r, std::string(str), std::nullopt});
    return *this;
}

JwcComposer& JwcComposer::text(float x1, float y1, float x2, float y2, std::string_view str,
                               std::uint8_t style, std::uint8_t layer, std::uint8_t flags) {
    return text(TextRecord{x1, y1, x2, y2, 0, style, layer, flags, 0}, str);
}

JwcComposer& JwcComposer::point(const PointRecord& r) {
    points_.push_back(r);
    return *this;
}

JwcComposer& JwcComposer::point(float x, float y, std::uint8_t layer, std::uint8_t pen) {
    return point(PointRecord{x, y, layer, pen, {}});
}

JwcComposer& JwcComposer::textAreaBase(std::uint32_t address) {
    // This changes the addresses the file states (fields 62 and 63 and the text records without an
    // override), not where the text area lies in the file.
    textAreaBase_ = address;
    return *this;
}

JwcComposer& JwcComposer::terminator(std::uint8_t byte) {
    terminator_ = byte;
    return *this;
}

JwcComposer& JwcComposer::textAddress(int index, std::int32_t address) {
    // The text must have been added already, otherwise at() throws. Only this record changes: the
    // texts after it keep their laid-out addresses.
    texts_.at(index).address = address;
    return *this;
}

JwcComposer& JwcComposer::textArea(std::string_view raw) {
    textArea_ = std::string(raw);
    return *this;
}

JwcComposer& JwcComposer::extraBytes(std::string_view raw) {
    // Repeated calls add up here, unlike the setters, which replace the earlier value.
    extra_ += raw;
    return *this;
}

JwcComposer& JwcComposer::extraBytes(std::size_t count, std::uint8_t value) {
    extra_.append(count, static_cast<char>(value));
    return *this;
}

JwcComposer& JwcComposer::layerName(int code, std::string_view name) {
    copyName(layerNames_.at(code), name);
    return *this;
}

JwcComposer& JwcComposer::groupName(int group, std::string_view name) {
    copyName(groupNames_.at(group), name);
    return *this;
}

std::int32_t JwcComposer::laidOutTextAddress(int index) const {
    // An index equal to the number of texts is allowed and gives the address just past the last
    // terminator, which textAreaEnd() relies on.
    if (index < 0 || index > static_cast<int>(texts_.size())) throw std::out_of_range("text index");
    std::uint32_t address = textAreaBase_;
    // Each string takes its bytes plus one terminator. From base 0x40000000, "AB" stands at
    // 0x40000000, "CDE" at 0x40000003, and the area ends at 0x40000007. The sum is unsigned, so a
    // base with the high bit set causes no signed overflow.
    for (int i = 0; i < index; ++i) address += static_cast<std::uint32_t>(texts_[i].str.size() + 1);
    return static_cast<std::int32_t>(address);
}

std::uint32_t JwcComposer::textAreaEnd() const {
    return static_cast<std::uint32_t>(laidOutTextAddress(static_cast<int>(texts_.size())));
}

std::string JwcComposer::fieldText(int number) const {
    if (number < 2 || number > LastField) throw std::out_of_range("JWC header field number");
    // An override comes before the computed value, which is how a file can state a wrong count.
    // Fields 13 and 32 always take this way, because the constructor sets them.
    if (fields_[number]) return *fields_[number];
    switch (number) {
    case 2:
        return std::to_string(lines_.size());
    case 3:
        return std::to_string(arcs_.size());
    case 4:
        return std::to_string(texts_.size());
    case 5:
        return std::to_string(points_.size());
    case 62:
        return addressText(textAreaBase_);
    case 63:
        return addressText(textAreaEnd());
    default:
        return "0";
    }
}

std::string JwcComposer::composedTextArea() const {
    if (textArea_) return *textArea_;
    std::string area;
    // The step per text must stay equal to the size plus one that laidOutTextAddress() and
    // writeElements() count, or the addresses no longer point at their strings.
    for (const auto& t : texts_) {
        area += t.str;
        area += static_cast<char>(terminator_);
    }
    return area;
}

void JwcComposer::writePreface(std::vector<std::uint8_t>& out) const {
    ByteWriter w;
    // The four parts make 20 + 20 + 64 + 96 = 200 bytes, so the first header block starts at 200.
    w.Padded(identification_, 20);
    w.Padded(variantText_, 20);
    w.Padded(freeText_, 64);
    w.Padded(unreadText_, 96);
    append(out, w);
}

void JwcComposer::writeHeaderBlocks(std::vector<std::uint8_t>& out) const {
    for (int block = 0; block < 3; ++block) {
        std::string text;
        if (blocks_[block]) {
            text = *blocks_[block];
        } else {
            // A block ends one field before the next block's first. The third has no successor and
            // runs to the last field.
            const int last = block < 2 ? FirstFieldOfBlock[block + 1] - 1 : LastField;
            for (int f = FirstFieldOfBlock[block]; f <= last; ++f) text += fieldText(f) + ",";
        }
        ByteWriter w;
        // The padding keeps each block at its fixed size however short its fields are. Text beyond
        // that size is cut, so long overrides can push the block's last fields out.
        w.Padded(text, jwc::HeaderBlockSize);
        append(out, w);
    }
}

void JwcComposer::writeTables(std::vector<std::uint8_t>& out) const {
    ByteWriter w;
    // The settings are written column by column, not entry by entry: 101 firsts, 101 seconds, then
    // 101 thirds, 909 bytes in all. The styles follow in the same manner with 4 x 11 x 2 = 88
    // bytes, which puts the group scales at 800 + 909 + 88 = 1797.
    for (const auto& s : settings_) w.U32(s.first);
    for (const auto& s : settings_) w.U32(s.second);
    for (const auto& s : settings_) w.U8(s.third);
    for (auto attr : {&TextStyle::attr1, &TextStyle::attr2, &TextStyle::attr3, &TextStyle::attr4})
        for (const auto& style : styles_) w.I16(style.*attr);
    for (float scale : groupScales_) {
        // Sixteen scales take 32 bytes as int16 and 64 as float32, which is why all later sections
        // lie 32 bytes further on in variant 1. std::lround rounds halves away from zero, so 2.5
        // is written as 3.
        if (variant_ == 0)
            w.I16(static_cast<std::int16_t>(std::lround(scale)));
        else
            w.F32(scale);
    }
    append(out, w);
}

void JwcComposer::writeLayerStates(std::vector<std::uint8_t>& out) const {
    ByteWriter w;
    for (const LayerPlane* plane : {&stateA_, &stateB_}) {
        // In memory a group's byte sits beside its layers, but the file has all 16 group bytes
        // first and then the 256 layer bytes. Two planes of 272 bytes and the 16 trailer bytes
        // make 560.
        for (const auto& group : *plane) w.U8(group[0]);
        for (const auto& group : *plane)
            for (int n = 1; n <= 16; ++n) w.U8(group[n]);
    }
    for (auto b : trailer_) w.U8(b);
    append(out, w);
}

void JwcComposer::writeElements(std::vector<std::uint8_t>& out) const {
    ByteWriter w;
    // The bytes written per record must add up to the packed sizes that layout() multiplies by: 22
    // for a line, 32 for an arc, 24 for a text and 12 for a point.
    for (const auto& r : lines_) {
        w.F32(r.x1), w.F32(r.y1), w.F32(r.x2), w.F32(r.y2);
        w.U8(r.lineType), w.U8(r.pen), w.U8(r.layer);
        for (auto b : r.reserved) w.U8(b);
    }
    for (const auto& r : arcs_) {
        w.F32(r.cx), w.F32(r.cy), w.F32(r.radius), w.I16(r.flatness);
        w.I32(r.startAngle), w.I32(r.endAngle), w.I32(r.tilt);
        w.U8(r.lineType), w.U8(r.pen), w.U8(r.layer);
        for (auto b : r.reserved) w.U8(b);
    }
    // A running sum gives the same addresses as laidOutTextAddress() without starting from the
    // first text for each record.
    std::uint32_t address = textAreaBase_;
    for (const auto& t : texts_) {
        const auto& r = t.record;
        w.F32(r.x1), w.F32(r.y1), w.F32(r.x2), w.F32(r.y2);
        w.I32(t.address.value_or(static_cast<std::int32_t>(address)));
        w.U8(r.style), w.U8(r.layer), w.U8(r.flags), w.U8(r.reserved);
        // The sum moves on even when this record's address was overridden, so the following
        // records stay right.
        address += static_cast<std::uint32_t>(t.str.size() + 1);
    }
    w.Bytes(composedTextArea());
    for (const auto& r : points_) {
        w.F32(r.x), w.F32(r.y), w.U8(r.layer), w.U8(r.pen);
        for (auto b : r.reserved) w.U8(b);
    }
    w.Bytes(extra_);
    append(out, w);
}

void JwcComposer::writeNames(std::vector<std::uint8_t>& out) const {
    ByteWriter w;
    // 256 names of 8 bytes and 16 of 16 bytes make the 2304 bytes that end the file.
    for (const auto& name : layerNames_)
        zeroPadded(w, std::string_view(reinterpret_cast<const char*>(name.data()), name.size()), 8);
    for (const auto& name : groupNames_)
        zeroPadded(w, std::string_view(reinterpret_cast<const char*>(name.data()), name.size()),
                   16);
    append(out, w);
}

std::vector<std::uint8_t> JwcComposer::bytes() const {
    std::vector<std::uint8_t> out;
    // The file has no table of sections, so this order is the format, and layout() has to follow
    // it. Nothing in the composer changes here: more elements can be added and the bytes taken
    // again.
    writePreface(out);
    writeHeaderBlocks(out);
    writeTables(out);
    writeLayerStates(out);
    writeElements(out);
    writeNames(out);
    return out;
}

JwcLayout JwcComposer::layout() const {
    JwcLayout l;
    // The offsets come from the elements really held, not from the header counts, so they hold for
    // a file with false counts too. With one line alone in variant 0, the lines start at 2389, the
    // arcs and everything after them at 2389 + 22 = 2411, and the size is 2411 + 2304 = 4715.
    l.layerStates = static_cast<std::size_t>(jwc::layerStatesStart(variant_));
    l.lines = l.layerStates + jwc::LayerStateBytes;
    l.arcs = l.lines + LineRecordSize * lines_.size();
    l.texts = l.arcs + ArcRecordSize * arcs_.size();
    l.textArea = l.texts + TextRecordSize * texts_.size();
    l.points = l.textArea + composedTextArea().size();
    l.extra = l.points + PointRecordSize * points_.size();
    l.names = l.extra + extra_.size();
    l.size = l.names + NamesBlockSize;
    return l;
}

bool JwcComposer::writeFile(const std::string& path) const {
    // The drawing is composed in full before the file is touched. The kind of failure is dropped,
    // and the caller learns only that there was one.
    return replaceFileWhole(path, bytes()).failure == SaveFailure::None;
}

} // namespace kestrel
