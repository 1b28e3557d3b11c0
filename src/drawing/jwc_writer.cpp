// The JWC drawing of the perspective result, composed field by field.
#include "drawing/jwc_writer.h"

#include "drawing/byte_reader.h"
#include "drawing/byte_writer.h"
#include "drawing/jwc_format.h"
#include "platform/bounded_read.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace kestrel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Identification = jwc::IdentificationText;
constexpr std::string_view ShortVariant = jwc::ShortVariantText;
// Fields 62 and 63: the text area starts and ends at the same address, so it is empty.
using jwc::EmptyTextArea;
constexpr int BlockSize = jwc::HeaderBlockSize;
using jwc::LayerStateBytes;
constexpr std::uint8_t LineFeed = 10;

// Header block A split as the reader splits it: a field ends at a comma or a blank, and
// when the block ends inside a field every later field is empty.
void splitBlockA(std::string_view block, std::array<std::string, 34>& fields) {
    std::size_t pos = 0;
    for (int field = 2; field <= 33; ++field) {
        std::string text;
        while (pos < block.size() && block[pos] != ',' && block[pos] != ' ') text += block[pos++];
        if (pos >= block.size()) {
            if (field >= 6) fields[field] = text;
            for (int rest = field + 1; rest <= 33; ++rest) fields[rest].clear();
            return;
        }
        ++pos; // the separator
        if (field >= 6) fields[field] = text;
    }
}

std::string headerBlockA(const JwcSource& source, std::size_t lineCount) {
    std::string block = std::to_string(lineCount) + ",0,0,0,";
    for (int field = 6; field <= 32; ++field) block += source.fields[field] + ",";
    return block + source.fields[33];
}

std::string firstTextBlock(const JwcSource& source, const ViewTexts& view) {
    return source.identification + view[0] + "," + view[1] + "," + view[2] + "," + view[3];
}

void writeLine(ByteWriter& out, const LineRecord& r) {
    out.F32(r.x1);
    out.F32(r.y1);
    out.F32(r.x2);
    out.F32(r.y2);
    out.U8(r.lineType);
    out.U8(r.pen);
    out.U8(r.layer);
    for (std::uint8_t b : r.reserved) out.U8(b);
}

} // namespace

SourceStatus parseJwcSource(std::span<const std::uint8_t> bytes, JwcSource& source) {
    ByteReader in(bytes);
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), Identification.size()));
    if (head != Identification) return SourceStatus::NotJwc;
    source.identification = in.Bytes(40);
    if (in.failed()) return SourceStatus::TooShort;
    source.variant = std::string_view(source.identification).substr(20) == ShortVariant ? 0 : 1;
    in.seek(BlockSize);
    splitBlockA(in.Bytes(BlockSize), source.fields);
    source.blockB = in.Bytes(BlockSize);
    in.Skip(EmptyTextArea.size());
    source.restOfBlockC = in.Bytes(BlockSize - EmptyTextArea.size());
    source.settings = in.Bytes(layerStatesStart(source.variant) - 4 * BlockSize);
    return in.failed() ? SourceStatus::TooShort : SourceStatus::Ok;
}

SourceStatus readJwcSource(const std::string& path, JwcSource& source) {
    // The source is read again after the conversion read it: a pipe has nothing left to give,
    // and waiting for another writer could take for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return SourceStatus::CannotOpen;
    // The longest of the copied sections ends at S of the long variant.
    const BoundedRead head = readBounded(path, layerStatesStart(1));
    if (head.status == ReadStatus::CannotOpen) return SourceStatus::CannotOpen;
    return parseJwcSource(head.bytes, source);
}

std::vector<std::uint8_t> composeJwc(const JwcSource& source, const ViewTexts& view,
                                     std::span<const LineRecord> lines) {
    ByteWriter out;
    out.Padded(firstTextBlock(source, view), BlockSize - 1);
    out.U8(LineFeed);
    out.Padded(headerBlockA(source, lines.size()), BlockSize - 1);
    out.U8(LineFeed);
    out.Bytes(source.blockB);
    out.Bytes(EmptyTextArea);
    out.Bytes(source.restOfBlockC);
    out.Bytes(source.settings);
    out.Fill(LayerStateBytes, 1); // every group and layer shown, in both planes
    for (const LineRecord& r : lines) writeLine(out, r);
    out.Fill(NamesBlockSize, 0); // no layer or group names
    return std::move(out.bytes());
}

std::vector<std::uint8_t> writeJwc(const Perspective& perspective, const JwcSource& source,
                                   const ViewTexts& view) {
    return composeJwc(source, view, perspective.lines);
}

} // namespace kestrel
