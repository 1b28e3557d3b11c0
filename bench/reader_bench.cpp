// Reading a drawing at full capacity, beside merely loading the same file's bytes into memory.
#include "bare_read.h"
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kestrel {
namespace {

// 10,000 lines, 6,000 arcs, 6,000 texts with strings, 3,000 points.
JwcComposer fullDrawing() {
    JwcComposer c;
    for (int i = 0; i < MaxLines; ++i)
        c.line(float(i), float(i % 97), float(i) + 10, float(i % 89), 1, 1 + i % 9, i % 256);
    for (int i = 0; i < MaxArcs; ++i)
        c.arc(ArcRecord{float(i), 5, 3, 10000, 0, 90 << 16, 0, 1, 2, std::uint8_t(i % 256), {}});
    // The number at the end makes the strings differ in length, from one digit for text 0 to five
    // for the last, 17997.
    for (int i = 0; i < MaxTexts; ++i)
        c.text(float(i), 0, float(i) + 20, 0, "\x8d\x82\x82\xb3" + std::to_string(i * 3), 2, 0x10);
    for (int i = 0; i < MaxPoints; ++i) c.point(float(i), float(i), 0x20, 1);
    return c;
}

const std::string& drawingPath() {
    // Written on the first call and shared by the benchmarks that read from disk. They ask for the
    // path outside their loops, so composing the file is not timed.
    static const TemporaryDrawing drawing(".jwc",
                                          [](const std::string& p) { fullDrawing().writeFile(p); });
    return drawing.path;
}

void BM_FileBytesOnly(benchmark::State& state) {
    benchFileBytes(state, drawingPath());
}
BENCHMARK(BM_FileBytesOnly)->Unit(benchmark::kMicrosecond);

void BM_READFIRST(benchmark::State& state) {
    const std::string& path = drawingPath();
    // One set of tables serves every pass, so its allocation stays out of the timing.
    auto t = std::make_unique<DrawingTables>();
    for (auto _ : state) {
        std::int16_t variant = 0;
        int overflow = 0;
        READFIRST(path, *t, variant, overflow);
        // TextLast is an index, so 6,000 texts end at 5,999. The drawing fills its tables exactly,
        // and no overflow may be reported.
        if (variant != 0 || overflow != 0 || t->TextLast != MaxTexts - 1)
            state.SkipWithError("the full drawing was not read");
        benchmark::DoNotOptimize(t.get());
    }
    // Turns the time into a rate by the size of the file.
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_READFIRST)->Unit(benchmark::kMicrosecond);

// READFIRST and the bare read in turns in one run. The goal is a ratio under 2.
void BM_READFIRSTOverFileBytes(benchmark::State& state) {
    auto t = std::make_unique<DrawingTables>();
    benchRatioToFileBytes(state, drawingPath(), [&](const std::string& path) {
        std::int16_t variant = 0;
        int overflow = 0;
        READFIRST(path, *t, variant, overflow);
        benchmark::DoNotOptimize(t.get());
        // Tells the caller whether the last text arrived, so a short read is not taken for a fast
        // one.
        return t->TextLast == MaxTexts - 1;
    });
}
BENCHMARK(BM_READFIRSTOverFileBytes)->Unit(benchmark::kMicrosecond);

// The reader alone, over bytes already in memory.
void BM_readJwcBytes(benchmark::State& state) {
    // Composed once before the loop, so the timed part touches no file.
    const auto bytes = fullDrawing().bytes();
    auto t = std::make_unique<DrawingTables>();
    for (auto _ : state) {
        std::int16_t variant = 0;
        int overflow = 0;
        readJwcBytes(bytes, *t, variant, overflow);
        benchmark::DoNotOptimize(t.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_readJwcBytes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrel
