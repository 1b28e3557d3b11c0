// Reading a drawing of either format, told apart by the file's first bytes, not by its name.
#include "drawing/drawing_reader.h"

#include "drawing/jwc_reader.h"
#include "drawing/jww_header.h"
#include "drawing/jww_reader.h"
#include "messages/catalogue.h"
#include "platform/bounded_read.h"

namespace kestrel {

namespace {

void resetFormat(DrawingTables& t, DrawingFormat format) {
    t.Format = format;
    t.FormatVersion = 0;
    t.SourcePaper = -1;
    t.ReadProblem.clear();
}

// Only a regular file has a length to trust; a device or pipe could feed bytes for ever, and
// goes to the JWC reader, which bounds its read.
const HeadCheck& jwwHead() {
    static const HeadCheck check{JwwSignature.size(), [](std::span<const std::uint8_t> head) {
                                     return startsWithJwwSignature(head);
                                 }};
    return check;
}

} // namespace

bool isJwwFile(const std::string& path) {
    return regularFileHeadAccepted(path, jwwHead());
}

void READDRAWING(const std::string& path, DrawingTables& t, std::int16_t& FileVariant,
                 int& CountOverflow) {
    const BoundedReadBuffer read = readRegularFile(path, jwwHead());
    if (read.status == ReadStatus::Refused) {
        resetFormat(t, DrawingFormat::Jwc);
        return READFIRST(path, t, FileVariant, CountOverflow);
    }
    resetFormat(t, DrawingFormat::Jww);
    if (read.status != ReadStatus::Complete) {
        FileVariant = -1;
        t.ReadProblem = CannotReadText;
        return;
    }
    readJwwBytes(read.bytes.bytes(), t, FileVariant, CountOverflow);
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
