// Reading a JWW drawing at full capacity, beside merely loading the same file's bytes.
#include "bare_read.h"
#include "drawing/drawing_reader.h"
#include "drawing/jww_composer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

JwwAttributes on(int code, int colour) {
    JwwAttributes a;
    a.group = static_cast<std::uint16_t>(code / 16),
    a.layer = static_cast<std::uint16_t>(code % 16);
    a.colour = static_cast<std::uint16_t>(colour);
    return a;
}

// 10,000 lines, 6,000 arcs, 6,000 texts, 3,000 points, as current Jw_cad writes them: version
// 700, UTF-16 strings, Japanese texts.
JwwComposer fullDrawing() {
    JwwComposer c;
    for (int i = 0; i < MaxLines; ++i)
        c.line(i * 0.01, i % 97, i * 0.01 + 10, i % 89, on(i % 256, 1 + i % 9));
    for (int i = 0; i < MaxArcs; ++i) c.arc(i * 0.01, 5, 3, 0, 1.5, 0, 1, false, on(i % 256, 2));
    for (int i = 0; i < MaxTexts; ++i)
        c.text(i * 0.01, 0, i * 0.01 + 20, 0, "高さ" + std::to_string(i * 3), 2, on(16, 2));
    for (int i = 0; i < MaxPoints; ++i) c.point(i * 0.01, i * 0.01, on(32, 1));
    return c;
}

const std::string& drawingPath() {
    static const TemporaryDrawing drawing(".jww",
                                          [](const std::string& p) { fullDrawing().writeFile(p); });
    return drawing.path;
}

void BM_JwwFileBytesOnly(benchmark::State& state) {
    benchFileBytes(state, drawingPath());
}
BENCHMARK(BM_JwwFileBytesOnly)->Unit(benchmark::kMicrosecond);

// The whole read, from the path to filled tables, as a drawing is read in the window.
void BM_READDRAWING_Jww(benchmark::State& state) {
    const std::string& path = drawingPath();
    auto t = std::make_unique<DrawingTables>();
    for (auto _ : state) {
        std::int16_t variant = 0;
        int overflow = 0;
        READDRAWING(path, *t, variant, overflow);
        if (variant != 1 || overflow != 0 || t->LineLast != MaxLines - 1)
            state.SkipWithError("the drawing was not read whole");
        benchmark::DoNotOptimize(t->LineTable.data());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_READDRAWING_Jww)->Unit(benchmark::kMicrosecond);

// The whole read and the bare read in turns in one run. The goal is a ratio under 5.
void BM_READDRAWING_JwwOverFileBytes(benchmark::State& state) {
    auto t = std::make_unique<DrawingTables>();
    benchRatioToFileBytes(state, drawingPath(), [&](const std::string& path) {
        std::int16_t variant = 0;
        int overflow = 0;
        READDRAWING(path, *t, variant, overflow);
        benchmark::DoNotOptimize(t->LineTable.data());
        return variant == 1 && overflow == 0 && t->LineLast == MaxLines - 1;
    });
}
BENCHMARK(BM_READDRAWING_JwwOverFileBytes)->Unit(benchmark::kMicrosecond);

// The decoding alone: the same file's bytes already in memory, into the tables.
void BM_JwwDecodeFromMemory(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = fullDrawing().bytes();
    auto t = std::make_unique<DrawingTables>();
    for (auto _ : state) {
        std::int16_t variant = 0;
        int overflow = 0;
        readDrawingBytes(bytes, *t, variant, overflow);
        if (variant != 1 || overflow != 0 || t->LineLast != MaxLines - 1)
            state.SkipWithError("the drawing was not read whole");
        benchmark::DoNotOptimize(t->LineTable.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_JwwDecodeFromMemory)->Unit(benchmark::kMicrosecond);

// What every read costs before its first element: the header, for a drawing without any.
void BM_JwwDecodeEmptyDrawing(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = JwwComposer().bytes();
    auto t = std::make_unique<DrawingTables>();
    for (auto _ : state) {
        std::int16_t variant = 0;
        int overflow = 0;
        readDrawingBytes(bytes, *t, variant, overflow);
        if (variant != 1 || overflow != 0 || t->LineLast != -1)
            state.SkipWithError("the empty drawing was not read");
        benchmark::DoNotOptimize(t->HeaderLines.data());
    }
}
BENCHMARK(BM_JwwDecodeEmptyDrawing)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrel
