// Reading a JWC drawing (module j_data): identification, header fields, tables and elements.
#include "drawing/jwc_reader.h"

#include "drawing/field_runs.h"
#include "drawing/jwc_format.h"
#include "drawing/leading_number.h"
#include "platform/bounded_read.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <tuple>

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

// Each group's first state, then each group's sixteen layer states. With the room for the
// whole plane, taken in one look; otherwise byte by byte, as far as the file goes.
void readLayerPlane(ByteReader& in, LayerPlane& plane) {
    constexpr std::size_t Groups = std::tuple_size_v<LayerPlane>;
    constexpr std::size_t Layers = std::tuple_size_v<LayerPlane::value_type> - 1;
    if (in.remaining() >= Groups * (1 + Layers)) {
        const auto bytes = in.Span(Groups * (1 + Layers));
        for (std::size_t g = 0; g < Groups; ++g) {
            plane[g][0] = bytes[g];
            std::copy_n(&bytes[Groups + g * Layers], Layers, &plane[g][1]);
        }
        return;
    }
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

// Where each field of the four records lies, in the file and in ours; each list is one run.
// A line: both ends, lineType, pen, layer, three reserved bytes (all 22 bytes).
constexpr std::array<FieldPlace, 8> lineFields = {
    scalarField(0, offsetof(LineRecord, x1), sizeof(LineRecord::x1)),
    scalarField(4, offsetof(LineRecord, y1), sizeof(LineRecord::y1)),
    scalarField(8, offsetof(LineRecord, x2), sizeof(LineRecord::x2)),
    scalarField(12, offsetof(LineRecord, y2), sizeof(LineRecord::y2)),
    scalarField(16, offsetof(LineRecord, lineType), sizeof(LineRecord::lineType)),
    scalarField(17, offsetof(LineRecord, pen), sizeof(LineRecord::pen)),
    scalarField(18, offsetof(LineRecord, layer), sizeof(LineRecord::layer)),
    byteFields(19, offsetof(LineRecord, reserved), sizeof(LineRecord::reserved)),
};
// An arc in two runs, our record aligning the angles after the int16 flatness.
constexpr std::array<FieldPlace, 4> arcCircleFields = {
    scalarField(0, offsetof(ArcRecord, cx), sizeof(ArcRecord::cx)),
    scalarField(4, offsetof(ArcRecord, cy), sizeof(ArcRecord::cy)),
    scalarField(8, offsetof(ArcRecord, radius), sizeof(ArcRecord::radius)),
    scalarField(12, offsetof(ArcRecord, flatness), sizeof(ArcRecord::flatness)),
};
constexpr std::array<FieldPlace, 7> arcAngleFields = {
    scalarField(14, offsetof(ArcRecord, startAngle), sizeof(ArcRecord::startAngle)),
    scalarField(18, offsetof(ArcRecord, endAngle), sizeof(ArcRecord::endAngle)),
    scalarField(22, offsetof(ArcRecord, tilt), sizeof(ArcRecord::tilt)),
    scalarField(26, offsetof(ArcRecord, lineType), sizeof(ArcRecord::lineType)),
    scalarField(27, offsetof(ArcRecord, pen), sizeof(ArcRecord::pen)),
    scalarField(28, offsetof(ArcRecord, layer), sizeof(ArcRecord::layer)),
    byteFields(29, offsetof(ArcRecord, reserved), sizeof(ArcRecord::reserved)),
};
// A text: the corners, the string's address, style, layer, flags, one reserved byte.
constexpr std::array<FieldPlace, 9> textFields = {
    scalarField(0, offsetof(TextRecord, x1), sizeof(TextRecord::x1)),
    scalarField(4, offsetof(TextRecord, y1), sizeof(TextRecord::y1)),
    scalarField(8, offsetof(TextRecord, x2), sizeof(TextRecord::x2)),
    scalarField(12, offsetof(TextRecord, y2), sizeof(TextRecord::y2)),
    scalarField(16, offsetof(TextRecord, textAddress), sizeof(TextRecord::textAddress)),
    scalarField(20, offsetof(TextRecord, style), sizeof(TextRecord::style)),
    scalarField(21, offsetof(TextRecord, layer), sizeof(TextRecord::layer)),
    scalarField(22, offsetof(TextRecord, flags), sizeof(TextRecord::flags)),
    scalarField(23, offsetof(TextRecord, reserved), sizeof(TextRecord::reserved)),
};
// A point: x, y, then layer before pen, two reserved bytes.
constexpr std::array<FieldPlace, 5> pointFields = {
    scalarField(0, offsetof(PointRecord, x), sizeof(PointRecord::x)),
    scalarField(4, offsetof(PointRecord, y), sizeof(PointRecord::y)),
    scalarField(8, offsetof(PointRecord, layer), sizeof(PointRecord::layer)),
    scalarField(9, offsetof(PointRecord, pen), sizeof(PointRecord::pen)),
    byteFields(10, offsetof(PointRecord, reserved), sizeof(PointRecord::reserved)),
};
// Each record's runs, one after the other, are the whole of the file's record.
template <std::size_t N> constexpr std::size_t endInFile(const std::array<FieldPlace, N>& run) {
    return run.back().file + run.back().size;
}
static_assert(lineFields.front().file == 0 && endInFile(lineFields) == LineRecordSize);
static_assert(arcCircleFields.front().file == 0 &&
              endInFile(arcCircleFields) == arcAngleFields.front().file &&
              endInFile(arcAngleFields) == ArcRecordSize);
static_assert(textFields.front().file == 0 && endInFile(textFields) == TextRecordSize);
static_assert(pointFields.front().file == 0 && endInFile(pointFields) == PointRecordSize);

// n records into table[0 .. n-1], as many whole records as the file holds; a record cut off by
// the end of the file is never half stored. The room for all of them is checked once: checking
// every field of 25,000 records against the whole file costs more than reading the file.
template <std::size_t RecordSize, const auto&... Runs, typename Record, std::size_t N>
void readRecords(std::span<const std::uint8_t> file, ByteReader& in, std::array<Record, N>& table,
                 int n) {
    if (n >= static_cast<int>(N)) return fail(in);
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::size_t whole = std::min(count, in.remaining() / RecordSize);
    readRecordRuns<RecordSize, Runs...>(file.data() + in.position(), table.data(), whole);
    in.Skip(whole * RecordSize);
    if (whole < count) fail(in);
}

// Where the strings of the text records lie: how many were placed, in how many bytes.
struct PlacedStrings {
    std::size_t count = 0;
    std::uint64_t bytes = 0;
};

// The strings of the `whole` text records placed in slots 0 .. whole-1: `room` is what the
// file holds after the records, `areaEnd` where the last string ends.
PlacedStrings placeStrings(const TextRecord* records, std::size_t whole,
                           decltype(DrawingTables::TextStrings)& strings, std::uint64_t room,
                           std::int64_t areaEnd) {
    // Every string placed runs to the next one's start, so the bytes used so far are the
    // distance from the first string's start to where the next begins; none may end after `last`.
    const std::int64_t first = records[0].textAddress;
    const std::int64_t last = first + static_cast<std::int64_t>(room);
    std::int64_t address = first;
    std::size_t placed = 0;
    // The next string, ending at `end`; false, placing nothing, when it has no length or runs
    // past the end of the file.
    const auto placeTo = [&](std::int64_t end) {
        if (end <= address || end > last) return false;
        strings.place(placed++, static_cast<std::uint32_t>(address - first),
                      static_cast<std::uint32_t>(end - address - 1));
        address = end;
        return true;
    };
    std::size_t i = 1;
    while (i < whole && placeTo(records[i].textAddress)) ++i;
    if (i == whole) placeTo(areaEnd);
    return {placed, static_cast<std::uint64_t>(address - first)};
}

// The text records and then their strings, which lie right after them. As for the other
// records, a record cut off by the end of the file is never half stored, and then no string is.
//
// Where each string lies in the area is worked out from the records' addresses: each record's
// address ends the string before it. Each string runs to the next text's address, the last one
// to the end address of field 63; the terminating byte is dropped. A length that is not
// positive or runs past the end of the file stops the placing, the strings before it kept. The
// addresses are 32-bit, so every place in the area is too.
void readTexts(std::span<const std::uint8_t> file, ByteReader& in, DrawingTables& t, int n4) {
    if (in.failed()) return;
    readRecords<TextRecordSize, textFields>(file, in, t.TextTable, n4);
    if (in.failed()) return;
    const std::size_t count = n4 > 0 ? static_cast<std::size_t>(n4) : 0;
    PlacedStrings placed;
    if (count > 0)
        placed = placeStrings(t.TextTable.data(), count, t.TextStrings, in.remaining(),
                              textAreaEndAddress(t.HeaderLines[jwc::TextAreaField]));
    const auto* chars = reinterpret_cast<const char*>(file.data() + in.position());
    t.TextStrings.finishArea(placed.count, chars, static_cast<std::size_t>(placed.bytes));
    if (placed.count < count) return fail(in);
    in.Skip(static_cast<std::size_t>(placed.bytes));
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
    readRecords<LineRecordSize, lineFields>(file, in, t.LineTable, n2);
    readRecords<ArcRecordSize, arcCircleFields, arcAngleFields>(file, in, t.ArcTable, n3);
    readTexts(file, in, t, n4);
    readRecords<PointRecordSize, pointFields>(file, in, t.PointTable, n5);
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
