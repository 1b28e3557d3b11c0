// Reading a drawing of either format, told apart by the file's first bytes, not by its name.
#include "drawing/drawing_reader.h"

#include "drawing/jwc_reader.h"
#include "drawing/jww_header.h"
#include "drawing/jww_reader.h"
#include "messages/catalogue.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>

namespace kestrel {

namespace {

void resetFormat(DrawingTables& t, DrawingFormat format) {
    t.Format = format;
    t.FormatVersion = 0;
    t.SourcePaper = -1;
    t.ReadProblem.clear();
}

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// A regular file opened for its first bytes. Only a regular file has a length to trust; a
// device or pipe could feed bytes for ever, and goes to the JWC reader, which bounds its read.
bool opensAsJww(const std::string& path, std::ifstream& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    file.open(path, std::ios::binary);
    std::uint8_t head[JwwSignature.size()] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    return file.gcount() == static_cast<std::streamsize>(sizeof head) &&
           startsWithJwwSignature(head);
}

// The whole file, through the opening that told its format.
std::optional<FileBytes> readWhole(std::ifstream& file) {
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (length < 0) return std::nullopt;
    file.seekg(0, std::ios::beg);
    FileBytes bytes;
    try {
        bytes.data =
            std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    file.read(reinterpret_cast<char*>(bytes.data.get()), length);
    bytes.size = static_cast<std::size_t>(file.gcount());
    return bytes;
}

} // namespace

bool isJwwFile(const std::string& path) {
    std::ifstream file;
    return opensAsJww(path, file);
}

void READDRAWING(const std::string& path, DrawingTables& t, std::int16_t& FileVariant,
                 int& CountOverflow) {
    std::ifstream file;
    if (!opensAsJww(path, file)) {
        file.close();
        resetFormat(t, DrawingFormat::Jwc);
        return READFIRST(path, t, FileVariant, CountOverflow);
    }
    resetFormat(t, DrawingFormat::Jww);
    const auto bytes = readWhole(file);
    if (!bytes) {
        FileVariant = -1;
        t.ReadProblem = CannotReadText;
        return;
    }
    readJwwBytes({bytes->data.get(), bytes->size}, t, FileVariant, CountOverflow);
}

void readDrawingBytes(std::span<const std::uint8_t> bytes, DrawingTables& t,
                      std::int16_t& FileVariant, int& CountOverflow) {
    if (!startsWithJwwSignature(bytes)) {
        resetFormat(t, DrawingFormat::Jwc);
        return readJwcBytes(bytes, t, FileVariant, CountOverflow);
    }
    resetFormat(t, DrawingFormat::Jww);
    readJwwBytes(bytes, t, FileVariant, CountOverflow);
}

Drawing readDrawing(std::span<const std::uint8_t> bytes) {
    Drawing d;
    int overflow = 0;
    readDrawingBytes(bytes, *d.tables, d.tables->FileVariant, overflow);
    d.tables->LastReadOverflow = overflow != 0;
    return d;
}

void loadDrawing(const std::string& path, DrawingTables& t) {
    clearElementTables(t);
    int overflow = 0;
    READDRAWING(path, t, t.FileVariant, overflow);
    t.LastReadOverflow = overflow != 0;
}

} // namespace kestrel
