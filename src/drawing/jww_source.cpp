// A new JWC drawing's header and settings, filled from a JWW drawing's paper, scales and styles.
#include "drawing/jww_source.h"

#include "drawing/byte_writer.h"
#include "drawing/jwc_format.h"
#include "drawing/jww_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace kestrel {

namespace {

constexpr std::size_t BlockSize = jwc::HeaderBlockSize;
constexpr std::size_t AddressTextSize = jwc::EmptyTextArea.size(); // written by the writer
constexpr int BlockBFields = 28;
constexpr int BlockCFieldsAfterAddresses = 22;
constexpr int SettingsEntries = 101;

// A header block of n fields of "0", each followed by its separator, blank padded and ending
// in a line feed like the blocks the writer writes itself.
std::string zeroFields(int n, std::size_t size) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "0,";
    text.resize(size - 1, ' ');
    return text + '\n';
}

std::int16_t tenths(double millimetres) {
    if (!std::isfinite(millimetres)) return 0;
    return static_cast<std::int16_t>(std::clamp(std::round(millimetres * 10), 0.0, 255.0));
}

// Settings entries all zero, the text styles of the JWW drawing, its 16 scales as float32.
std::string settingsSection(const JwwHeader& h) {
    ByteWriter out;
    out.Fill(SettingsEntries * (4 + 4 + 1), 0);
    std::array<std::array<std::int16_t, 4>, 11> styles{};
    for (int s = 1; s <= 10; ++s) {
        const JwwTextStyle& js = h.textStyles[s - 1];
        styles[s] = {
            tablePen(static_cast<std::uint16_t>(std::min<std::uint32_t>(js.colour, 0xFFFF)), h),
            tenths(js.width), tenths(js.height), tenths(js.spacing)};
    }
    for (int attr = 0; attr < 4; ++attr)
        for (const auto& style : styles) out.I16(style[attr]);
    for (const JwwGroup& g : h.groups) {
        const double s = g.scale;
        out.F32(std::isfinite(s) && std::fabs(s) < 1e30 ? static_cast<float>(s) : 1.0f);
    }
    return std::string(out.bytes().begin(), out.bytes().end());
}

std::string formatWidth(double w) {
    return std::to_string(static_cast<long long>(std::llround(w)));
}

} // namespace

JwcSource newJwcSource(const JwwHeader& h) {
    JwcSource s;
    s.variant = 1;
    // Anything but the short variant's text declares float32 scales.
    s.identification = std::string(jwc::IdentificationText) + std::string(jwc::LongVariantText);
    for (int field = 6; field <= 33; ++field) s.fields[field] = "0";
    s.fields[jwc::PaperCodeField] = std::to_string(tablePaperCode(h.paper));
    s.fields[jwc::SheetWidthField] = formatWidth(jwwSheet(h.paper).width);
    s.blockB = zeroFields(BlockBFields, BlockSize);
    s.restOfBlockC = "," + zeroFields(BlockCFieldsAfterAddresses, BlockSize - AddressTextSize - 1);
    s.settings = settingsSection(h);
    return s;
}

SourceStatus parseJwwSource(std::span<const std::uint8_t> bytes, JwcSource& source) {
    if (!startsWithJwwSignature(bytes)) return SourceStatus::NotJwc;
    JwwArchive in(bytes);
    JwwHeader header;
    if (readJwwHeader(in, header) != JwwHeaderStatus::Ok) return SourceStatus::TooShort;
    source = newJwcSource(header);
    return SourceStatus::Ok;
}

SourceStatus readJwwSource(const std::string& path, JwcSource& source) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return SourceStatus::CannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file) return SourceStatus::CannotOpen;
    // The header has no length of its own: it ends where its last field does.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    if (file.bad()) return SourceStatus::CannotOpen;
    return parseJwwSource(bytes, source);
}

SourceStatus parseHeaderSource(std::span<const std::uint8_t> bytes, JwcSource& source) {
    const SourceStatus status = parseJwcSource(bytes, source);
    return status == SourceStatus::NotJwc ? parseJwwSource(bytes, source) : status;
}

// The source is read and closed before the caller writes: the output may be the same file.
SourceStatus readHeaderSource(const std::string& path, JwcSource& source) {
    const SourceStatus status = readJwcSource(path, source);
    return status == SourceStatus::NotJwc ? readJwwSource(path, source) : status;
}

} // namespace kestrel
