// The preview's picture as a PNG: palette colours when it has few, unfiltered rows deflated by
// libdeflate's fastest level. Qt's writer (libpng over zlib's fastest level, after Qt's own
// palette conversion and a check back) took three times as long for the same pixels.
#include "platform/qt/qt_preview_png.h"

#include <libdeflate.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrel {

namespace {

constexpr std::size_t MostPaletteColours = 256;
constexpr std::uint8_t PaletteColours = 3, FullColours = 2; // the header's colour types

void putBigEndian32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// Length, type, data and the CRC of type and data.
void putChunk(std::string& png, const char* type, const std::string& data) {
    putBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.append(type, 4);
    png += data;
    putBigEndian32(png, static_cast<std::uint32_t>(
                            libdeflate_crc32(0, png.data() + start, png.size() - start)));
}

// Each row as the format stores it: a filter byte (none) and the row's samples.
struct Rows {
    std::uint8_t colourType = FullColours;
    std::string palette; // three bytes a colour
    std::string bytes;
};

// The rows as palette indexes, or nothing when the picture holds more colours than a palette.
bool paletteRows(const QImage& rgb, Rows& rows) {
    std::unordered_map<QRgb, std::uint8_t> index;
    const int w = rgb.width(), h = rgb.height();
    rows.bytes.assign(static_cast<std::size_t>(h) * (w + 1), '\0');
    char* out = rows.bytes.data();
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        *out++ = 0;
        QRgb last = 0;
        std::uint8_t lastIndex = 0;
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            if (x == 0 || c != last) {
                auto [it, added] = index.try_emplace(c, static_cast<std::uint8_t>(index.size()));
                if (added && index.size() > MostPaletteColours) return false;
                if (added) {
                    rows.palette += static_cast<char>(qRed(c)),
                        rows.palette += static_cast<char>(qGreen(c));
                    rows.palette += static_cast<char>(qBlue(c));
                }
                last = c, lastIndex = it->second;
            }
            *out++ = static_cast<char>(lastIndex);
        }
    }
    rows.colourType = PaletteColours;
    return true;
}

void fullColourRows(const QImage& rgb, Rows& rows) {
    const int w = rgb.width(), h = rgb.height();
    rows.colourType = FullColours;
    rows.palette.clear();
    rows.bytes.assign(static_cast<std::size_t>(h) * (3 * w + 1), '\0');
    char* out = rows.bytes.data();
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        *out++ = 0;
        for (int x = 0; x < w; ++x) {
            *out++ = static_cast<char>(qRed(line[x]));
            *out++ = static_cast<char>(qGreen(line[x]));
            *out++ = static_cast<char>(qBlue(line[x]));
        }
    }
}

// zlib's format, as a PNG's image data is.
bool deflated(const std::string& data, std::string& packed) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    if (!c) return false;
    packed.assign(libdeflate_zlib_compress_bound(c, data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(c, data.data(), data.size(), packed.data(), packed.size());
    libdeflate_free_compressor(c);
    packed.resize(size);
    return size > 0;
}

} // namespace

bool writePreviewPng(const QImage& picture, QIODevice& out) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return false;
    Rows rows;
    if (!paletteRows(rgb, rows)) fullColourRows(rgb, rows);
    std::string packed;
    if (!deflated(rows.bytes, packed)) return false;
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    putBigEndian32(header, static_cast<std::uint32_t>(rgb.width()));
    putBigEndian32(header, static_cast<std::uint32_t>(rgb.height()));
    // 8 bits a sample; deflate, no filter method beyond the first, not interlaced.
    header += std::string{8, static_cast<char>(rows.colourType), 0, 0, 0};
    putChunk(png, "IHDR", header);
    if (rows.colourType == PaletteColours) putChunk(png, "PLTE", rows.palette);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return out.write(png.data(), static_cast<qint64>(png.size())) ==
           static_cast<qint64>(png.size());
}

} // namespace kestrel
