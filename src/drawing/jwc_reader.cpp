// Reading a JWC drawing (module j_data): identification, header fields, tables and elements.
#include "drawing/jwc_reader.h"

#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "platform/bounded_read.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kestrel {

namespace {

using jwc::HeaderBlockSize;
using jwc::IdentificationText;
using jwc::NamesBlockSize;
using jwc::ShortVariantText;

// Failures that are not reads past the end (a text length that is not positive, a count larger
// than its table) end the read the same way, so every step needs to test one flag only.
void fail(ByteReader& in) {
    in.seek(static_cast<std::size_t>(-1));
}

bool startsWithIdentification(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < IdentificationText.size()) return false;
    for (std::size_t i = 0; i < IdentificationText.size(); ++i)
        if (bytes[i] != static_cast<std::uint8_t>(IdentificationText[i])) return false;
    return true;
}

// The field's leading number in whole elements; capacity + 1 for any count above the capacity,
// -1 for a negative one (which no table can hold either).
long elementCount(const std::string& field, long capacity) {
    const float value = leadingNumber(field);
    if (value > static_cast<float>(capacity)) return capacity + 1;
    if (value < 0) return -1;
    return static_cast<long>(value);
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Field 63 as a record would hold it: the segment's four digits and the offset's four joined
// into one 32-bit number. Digits stop at the first byte that is not one, as numbers do elsewhere.
std::int32_t textAreaEndAddress(const std::string& field) {
    const std::size_t n = field.size();
    const std::string joined = field.substr(0, 4) + field.substr(n - std::min<std::size_t>(n, 4));
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < joined.size() && isHexDigit(joined[i]); ++i)
        value = value << 4 | static_cast<std::uint32_t>(hexValue(joined[i]));
    return static_cast<std::int32_t>(value);
}

void readSettings(ByteReader& in, DrawingTables& t) {
    for (auto& s : t.SettingsTable) {
        const std::uint32_t v = in.U32();
        if (in.failed()) return;
        s.first = v;
    }
    for (auto& s : t.SettingsTable) {
        const std::uint32_t v = in.U32();
        if (in.failed()) return;
        s.second = v;
    }
    for (auto& s : t.SettingsTable) {
        const std::uint8_t v = in.U8();
        if (in.failed()) return;
        s.third = v;
    }
}

// Only the low byte of each little-endian int16 is kept.
void readTextStyles(ByteReader& in, DrawingTables& t) {
    for (auto attr : {&TextStyle::attr1, &TextStyle::attr2, &TextStyle::attr3, &TextStyle::attr4}) {
        for (auto& style : t.TextStyleTable) {
            const std::uint16_t v = in.U16();
            if (in.failed()) return;
            style.*attr = static_cast<std::int16_t>(v & 0xFF);
        }
    }
}

void readGroupScales(ByteReader& in, DrawingTables& t, std::int16_t FileVariant) {
    for (int g = 0; g < 16; ++g) {
        const float scale = FileVariant == 0 ? static_cast<float>(in.I16()) : in.F32();
        if (in.failed()) return;
        t.GroupScale[g] = scale;
    }
}

void readLayerPlane(ByteReader& in, LayerPlane& plane) {
    for (auto& group : plane) {
        const std::uint8_t v = in.U8();
        if (in.failed()) return;
        group[0] = v;
    }
    for (auto& group : plane) {
        for (int n = 1; n <= 16; ++n) {
            const std::uint8_t v = in.U8();
            if (in.failed()) return;
            group[n] = v;
        }
    }
}

void readLayerStates(ByteReader& in, DrawingTables& t) {
    readLayerPlane(in, t.stateA);
    readLayerPlane(in, t.stateB);
    for (auto& b : t.GroupTrailer) {
        const std::uint8_t v = in.U8();
        if (in.failed()) return;
        b = v;
    }
}

using little_endian::field;
using little_endian::fields;

// Byte k (0 = first in the file) of a little-endian word. The one-byte fields at the end of each
// record are taken as whole words and split, which keeps them in registers.
constexpr std::uint8_t byteOf(std::uint32_t word, int k) {
    return static_cast<std::uint8_t>(word >> (8 * k));
}

// The last two of the three reserved bytes that end a line or an arc, kept as the two bytes
// they are, to go into the record in one 16-bit move: the stores, not the arithmetic, are
// what a record costs.
struct BytePair {
    std::uint16_t raw; // in the machine's own order: it is only ever copied back out whole
};
BytePair bytePair(const std::uint8_t* p) {
    BytePair b;
    std::memcpy(&b.raw, p, 2);
    return b;
}
void reservedBytes(std::uint32_t bytes, BytePair last2, std::array<std::uint8_t, 3>& reserved) {
    reserved[0] = byteOf(bytes, 3);
    std::memcpy(&reserved[1], &last2.raw, 2);
}

// Offsets 16-21: lineType, pen, layer, three reserved bytes.
void readLine(const std::uint8_t* p, LineRecord& r) {
    const auto xy = fields<float, 4>(p);
    const auto bytes = field<std::uint32_t>(p + 16);
    const auto last2 = bytePair(p + 20);
    r.x1 = xy[0], r.y1 = xy[1], r.x2 = xy[2], r.y2 = xy[3];
    r.lineType = byteOf(bytes, 0), r.pen = byteOf(bytes, 1), r.layer = byteOf(bytes, 2);
    reservedBytes(bytes, last2, r.reserved);
}

// Offsets 26-31: lineType, pen, layer, three reserved bytes. The radius and the flatness lie
// side by side in the file as in the record, and start and end angle too: each pair is one load.
void readArc(const std::uint8_t* p, ArcRecord& r) {
    const auto centre = fields<float, 2>(p);
    const auto radiusAndFlatness = field<std::uint64_t>(p + 8);
    const auto angles = fields<std::int32_t, 2>(p + 14);
    const auto tilt = field<std::int32_t>(p + 22);
    const auto bytes = field<std::uint32_t>(p + 26);
    const auto last2 = bytePair(p + 30);
    r.cx = centre[0], r.cy = centre[1];
    r.radius = std::bit_cast<float>(static_cast<std::uint32_t>(radiusAndFlatness));
    r.flatness = static_cast<std::int16_t>(radiusAndFlatness >> 32);
    r.startAngle = angles[0], r.endAngle = angles[1], r.tilt = tilt;
    r.lineType = byteOf(bytes, 0), r.pen = byteOf(bytes, 1), r.layer = byteOf(bytes, 2);
    reservedBytes(bytes, last2, r.reserved);
}

// Offsets 20-23: style, layer, flags, one reserved byte.
void readText(const std::uint8_t* p, TextRecord& r) {
    const auto corners = fields<float, 4>(p);
    const auto address = field<std::int32_t>(p + 16);
    const auto bytes = field<std::uint32_t>(p + 20);
    r.x1 = corners[0], r.y1 = corners[1], r.x2 = corners[2], r.y2 = corners[3];
    r.textAddress = address;
    r.style = byteOf(bytes, 0), r.layer = byteOf(bytes, 1), r.flags = byteOf(bytes, 2);
    r.reserved = byteOf(bytes, 3);
}

// Offsets 8-11: layer, pen (in this order), two reserved bytes.
void readPoint(const std::uint8_t* p, PointRecord& r) {
    const auto xy = fields<float, 2>(p);
    const auto bytes = field<std::uint32_t>(p + 8);
    r.x = xy[0], r.y = xy[1];
    r.layer = byteOf(bytes, 0), r.pen = byteOf(bytes, 1);
    r.reserved = {byteOf(bytes, 2), byteOf(bytes, 3)};
}

// n records into table[0 .. n-1], as many whole records as the file holds; a record cut off by
// the end of the file is never half stored. The room for all of them is checked once: checking
// every field of 25,000 records against the whole file costs more than reading the file.
template <auto readOne, std::size_t RecordSize, typename Record, std::size_t N>
void readRecords(std::span<const std::uint8_t> file, ByteReader& in, std::array<Record, N>& table,
                 int n) {
    if (n >= static_cast<int>(N)) return fail(in);
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::size_t whole = std::min(count, in.remaining() / RecordSize);
    const auto records = file.subspan(in.position(), whole * RecordSize);
    // Through a plain pointer: indexing the std::array keeps the compiler from joining the
    // byte stores of a record into one.
    Record* const out = table.data();
    for (std::size_t i = 0; i < whole; ++i) readOne(records.data() + i * RecordSize, out[i]);
    in.Skip(whole * RecordSize);
    if (whole < count) fail(in);
}

std::int32_t textAddressOf(const std::uint8_t* record) {
    return field<std::int32_t>(record + 16);
}

// The text records and then their strings, which lie right after them. As for the other
// records, a record cut off by the end of the file is never half stored, and then no string is.
//
// Where each string lies in the area is worked out as the records are read: each record's
// address ends the string before it. Each string runs to the next text's address, the last one
// to the end address of field 63; the terminating byte is dropped. A length that is not
// positive or runs past the end of the file stops the placing, the strings before it kept. The
// addresses are 32-bit, so every place in the area is too.
void readTexts(std::span<const std::uint8_t> file, ByteReader& in, DrawingTables& t, int n4) {
    if (in.failed() || n4 > MaxTexts) return fail(in);
    const std::size_t count = n4 > 0 ? static_cast<std::size_t>(n4) : 0;
    const std::size_t whole = std::min(count, in.remaining() / TextRecordSize);
    const std::uint8_t* records = file.data() + in.position();
    TextRecord* const out = t.TextTable.data();
    const std::uint64_t room = in.remaining() - whole * TextRecordSize;
    std::uint64_t used = 0;
    std::size_t placed = 0;
    // The next string, `length` bytes with its terminator; false, placing nothing, where it
    // has no length or runs past the end of the file.
    const auto place = [&](std::int64_t length) {
        if (length <= 0 || static_cast<std::uint64_t>(length) > room - used) return false;
        t.TextStrings.place(placed++, static_cast<std::uint32_t>(used),
                            static_cast<std::uint32_t>(length - 1));
        used += static_cast<std::uint64_t>(length);
        return true;
    };
    std::size_t i = 0;
    if (whole == count && whole > 0) {
        readText(records, out[0]);
        std::int64_t address = textAddressOf(records);
        for (i = 1; i < whole; ++i) {
            const std::uint8_t* p = records + i * TextRecordSize;
            // Taken before the record is stored: a store could alias the file's bytes, and the
            // address would be loaded again.
            const std::int64_t next = textAddressOf(p);
            readText(p, out[i]);
            if (!place(next - address)) {
                ++i; // the rest of the records without their strings
                break;
            }
            address = next;
        }
        if (placed + 1 == whole)
            place(textAreaEndAddress(t.HeaderLines[jwc::TextAreaField]) - address);
    }
    for (; i < whole; ++i) readText(records + i * TextRecordSize, out[i]);
    in.Skip(whole * TextRecordSize);
    if (whole < count) return fail(in);
    const auto* chars = reinterpret_cast<const char*>(file.data() + in.position());
    t.TextStrings.finishArea(placed, chars, static_cast<std::size_t>(used));
    if (placed < count) return fail(in);
    in.Skip(static_cast<std::size_t>(used));
}

// As many whole names as the file holds, the room checked once: a check for each of the 2,304
// bytes cost more than all the other header blocks together.
template <std::size_t N, std::size_t M>
void readNames(ByteReader& in, std::array<std::array<std::uint8_t, N>, M>& names) {
    if (in.failed()) return;
    const auto bytes = in.rest();
    const std::size_t whole = std::min(M, bytes.size() / N);
    for (std::size_t i = 0; i < whole; ++i) std::copy_n(&bytes[i * N], N, names[i].begin());
    in.Skip(whole * N);
    if (whole < M) fail(in);
}

// The largest drawing the tables hold is under 3 MB; the rest leaves room for long texts and
// for other data before the names block, while a device that never ends is cut off quickly.
constexpr std::size_t MaxDrawingBytes = 64u * 1024 * 1024;

// Steps after the identification; false when the read ended early, which the caller turns
// into the long variant with whatever was read so far.
bool readAfterIdentification(std::span<const std::uint8_t> file, DrawingTables& t,
                             std::int16_t& FileVariant, int& CountOverflow) {
    ByteReader in(file);
    std::string identification = in.Bytes(40);
    std::string freeText = in.Bytes(64);
    if (in.failed()) return false;
    FileVariant = identification.substr(20) == ShortVariantText ? 0 : 1;
    t.HeaderLines[0] = std::move(identification);
    t.HeaderLines[jwc::FreeTextField] = std::move(freeText);

    in.seek(HeaderBlockSize);
    READJWHED2(in, t, 2, 33);
    if (in.failed()) return false;
    const long n2 = elementCount(t.HeaderLines[jwc::LineCountField], MaxLines);
    const long n3 = elementCount(t.HeaderLines[jwc::ArcCountField], MaxArcs);
    const long n4 = elementCount(t.HeaderLines[jwc::TextCountField], MaxTexts);
    const long n5 = elementCount(t.HeaderLines[jwc::PointCountField], MaxPoints);
    if (n2 > MaxLines || n3 > MaxArcs || n4 > MaxTexts || n5 > MaxPoints) CountOverflow = 1;
    if (CountOverflow == 1) return true;

    READJWHED2(in, t, 34, 61);
    READJWHED2(in, t, 62, 85);
    if (in.failed()) return false;
    if (n2 < 0 || n3 < 0 || n4 < 0 || n5 < 0) return false;
    t.LineLast = static_cast<int>(n2) - 1;
    t.ArcLast = static_cast<int>(n3) - 1;
    t.TextLast = static_cast<int>(n4) - 1;
    t.PointLast = static_cast<int>(n5) - 1;
    return READJWDATA(file, t, FileVariant, static_cast<int>(n2), static_cast<int>(n3),
                      static_cast<int>(n4), static_cast<int>(n5));
}

} // namespace

void READJWHED2(ByteReader& in, DrawingTables& t, int first, int last) {
    const std::string block = in.Bytes(HeaderBlockSize);
    if (in.failed()) return;
    std::size_t pos = 0;
    for (int field = first; field <= last; ++field) {
        std::size_t end = pos;
        while (end < block.size() && block[end] != ',' && block[end] != ' ') ++end;
        if (field >= 0 && field < HeaderLineCount)
            t.HeaderLines[field] = block.substr(pos, end - pos);
        // The separator is consumed; at the end of the block every later field is empty.
        pos = end < block.size() ? end + 1 : end;
    }
}

bool READJWDATA(std::span<const std::uint8_t> file, DrawingTables& t, std::int16_t FileVariant,
                int n2, int n3, int n4, int n5) {
    ByteReader in(file);
    in.seek(4 * HeaderBlockSize);
    readSettings(in, t);
    readTextStyles(in, t);
    readGroupScales(in, t, FileVariant);
    readLayerStates(in, t);
    in.seek(static_cast<std::size_t>(jwc::elementStart(FileVariant)));
    readRecords<readLine, LineRecordSize>(file, in, t.LineTable, n2);
    readRecords<readArc, ArcRecordSize>(file, in, t.ArcTable, n3);
    readTexts(file, in, t, n4);
    readRecords<readPoint, PointRecordSize>(file, in, t.PointTable, n5);
    if (in.failed()) return false;
    // The names block is found from the end: other data may lie between it and the points.
    if (file.size() < NamesBlockSize) return false;
    in.seek(file.size() - NamesBlockSize);
    readNames(in, t.LayerNames);
    readNames(in, t.GroupNames);
    return !in.failed();
}

void readJwcBytes(std::span<const std::uint8_t> bytes, DrawingTables& t, std::int16_t& FileVariant,
                  int& CountOverflow) {
    if (!startsWithIdentification(bytes)) {
        FileVariant = -1;
        return;
    }
    if (!readAfterIdentification(bytes, t, FileVariant, CountOverflow)) FileVariant = 1;
}

void READFIRST(const std::string& path, DrawingTables& t, std::int16_t& FileVariant,
               int& CountOverflow) {
    // A file that does not open like a drawing is refused from its first bytes, not after
    // reading up to the limit.
    const HeadCheck identified{IdentificationText.size(), startsWithIdentification};
    const BoundedReadBuffer file = readBoundedBuffer(path, MaxDrawingBytes, identified);
    if (file.status == ReadStatus::CannotOpen) {
        FileVariant = 1; // a file that cannot be opened ends like a broken one
        return;
    }
    if (file.status == ReadStatus::Refused) {
        FileVariant = -1;
        return;
    }
    readJwcBytes(file.bytes.bytes(), t, FileVariant, CountOverflow);
}

} // namespace kestrel
