// libFuzzer target: any bytes as a file read by READFIRST, which must neither crash nor read
// outside.
#include "drawing/jwc_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// One set of tables for the whole run: they are far too large to make per input, and the reader
// must cope with whatever an earlier input left in them.
kestrel::DrawingTables& tables() {
    static const auto t = std::make_unique<kestrel::DrawingTables>();
    return *t;
}

// A file in memory, reached by a path like any drawing, so the input goes through the real
// opening and reading of files and not around them.
struct MemoryFile {
    int fd = ::memfd_create("fuzz-drawing", MFD_CLOEXEC);
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    void hold(const std::uint8_t* data, std::size_t size) {
        if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
};

MemoryFile& file() {
    static MemoryFile f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& t = tables();
    file().hold(data, size);
    std::int16_t variant = 0;
    int overflow = 0;
    kestrel::READFIRST(file().path, t, variant, overflow);
    // Whatever the bytes, the outcome is one of the three variants and the counters fit.
    if (variant < -1 || variant > 1) __builtin_trap();
    const auto fits = [](int last, int capacity) { return last >= -1 && last < capacity; };
    if (!fits(t.LineLast, kestrel::MaxLines) || !fits(t.ArcLast, kestrel::MaxArcs) ||
        !fits(t.TextLast, kestrel::MaxTexts) || !fits(t.PointLast, kestrel::MaxPoints))
        __builtin_trap();
    return 0;
}
