// libFuzzer target: any bytes through the JWC reader, which must neither crash nor read outside.
#include "drawing/jwc_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// One set of tables for the whole run: they are far too large to make per input, and the reader
// must cope with whatever an earlier input left in them.
kestrel::DrawingTables& tables() {
    static const auto t = std::make_unique<kestrel::DrawingTables>();
    return *t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& t = tables();
    std::int16_t variant = 0;
    int overflow = 0;
    kestrel::readJwcBytes({data, size}, t, variant, overflow);
    // Whatever the bytes, the outcome is one of the three variants and the counters fit.
    if (variant < -1 || variant > 1) __builtin_trap();
    const auto fits = [](int last, int capacity) { return last >= -1 && last < capacity; };
    if (!fits(t.LineLast, kestrel::MaxLines) || !fits(t.ArcLast, kestrel::MaxArcs) ||
        !fits(t.TextLast, kestrel::MaxTexts) || !fits(t.PointLast, kestrel::MaxPoints))
        __builtin_trap();
    return 0;
}
