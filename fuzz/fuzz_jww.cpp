// libFuzzer target: any bytes after a JWW signature through the JWW reader, which must neither
// crash, nor read outside, nor hang, nor leave counters its tables cannot hold.
#include "drawing/drawing_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// One set of tables for the whole run: they are far too large to make per input, and the reader
// must cope with whatever an earlier input left in them.
kestrel::DrawingTables& tables() {
    static const auto t = std::make_unique<kestrel::DrawingTables>();
    return *t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input is taken as a JWW file: the mutations are spent past the signature.
    std::vector<std::uint8_t> bytes = {'J', 'w', 'w', 'D', 'a', 't', 'a', '.'};
    const std::size_t skip = size >= 8 && data[0] == 'J' ? 8 : 0;
    bytes.insert(bytes.end(), data + skip, data + size);
    auto& t = tables();
    std::int16_t variant = 0;
    int overflow = 0;
    kestrel::readDrawingBytes(bytes, t, variant, overflow);
    if (variant != -1 && variant != 1) __builtin_trap();
    if (variant == -1 && t.ReadProblem.empty()) __builtin_trap();
    const auto fits = [](int last, int capacity) { return last >= -1 && last < capacity; };
    if (!fits(t.LineLast, kestrel::MaxLines) || !fits(t.ArcLast, kestrel::MaxArcs) ||
        !fits(t.TextLast, kestrel::MaxTexts) || !fits(t.PointLast, kestrel::MaxPoints))
        __builtin_trap();
    return 0;
}
