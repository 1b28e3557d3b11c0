// Reading a drawing at full capacity, beside merely loading the same file's bytes into memory.
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kestrel {
namespace {

// 10,000 lines, 6,000 arcs, 6,000 texts with strings, 3,000 points.
JwcComposer fullDrawing() {
    JwcComposer c;
    for (int i = 0; i < MaxLines; ++i)
        c.line(float(i), float(i % 97), float(i) + 10, float(i % 89), 1, 1 + i % 9, i % 256);
    for (int i = 0; i < MaxArcs; ++i)
        c.arc(ArcRecord{float(i), 5, 3, 10000, 0, 90 << 16, 0, 1, 2, std::uint8_t(i % 256), {}});
    for (int i = 0; i < MaxTexts; ++i)
        c.text(float(i), 0, float(i) + 20, 0, "\x8d\x82\x82\xb3" + std::to_string(i * 3), 2, 0x10);
    for (int i = 0; i < MaxPoints; ++i) c.point(float(i), float(i), 0x20, 1);
    return c;
}

// The full drawing written once to a temporary file, removed again when the program ends.
struct TemporaryDrawing {
    TemporaryDrawing() { fullDrawing().writeFile(path); }
    ~TemporaryDrawing() { std::filesystem::remove(path); }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kestrel_reader_bench_" + std::to_string(::getpid()) + ".jwc"))
                                 .string();
};

const std::string& drawingPath() {
    static const TemporaryDrawing drawing;
    return drawing.path;
}

// The floor every reader pays: the file's bytes into memory, nothing more, the way the reader
// takes them (a buffer of the file's length, not cleared before the read).
std::unique_ptr<char[]> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamsize length = file.tellg();
    auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length));
    file.seekg(0, std::ios::beg);
    file.read(bytes.get(), length);
    return bytes;
}

void BM_FileBytesOnly(benchmark::State& state) {
    const std::string& path = drawingPath();
    for (auto _ : state) {
        auto bytes = fileBytes(path);
        benchmark::DoNotOptimize(bytes.get());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_FileBytesOnly)->Unit(benchmark::kMicrosecond);

void BM_READFIRST(benchmark::State& state) {
    const std::string& path = drawingPath();
    auto t = std::make_unique<DrawingTables>();
    for (auto _ : state) {
        std::int16_t variant = 0;
        int overflow = 0;
        READFIRST(path, *t, variant, overflow);
        if (variant != 0 || overflow != 0 || t->TextLast != MaxTexts - 1)
            state.SkipWithError("the full drawing was not read");
        benchmark::DoNotOptimize(t.get());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_READFIRST)->Unit(benchmark::kMicrosecond);

// READFIRST and the bare read timed in turns in one run, so that their ratio does not depend
// on how loaded the machine was in two separate runs. The goal is a ratio under 2.
void BM_READFIRSTOverFileBytes(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& path = drawingPath();
    auto t = std::make_unique<DrawingTables>();
    Clock::duration reader{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::int16_t variant = 0;
        int overflow = 0;
        READFIRST(path, *t, variant, overflow);
        benchmark::DoNotOptimize(t.get());
        const auto t1 = Clock::now();
        auto bytes = fileBytes(path);
        benchmark::DoNotOptimize(bytes.get());
        const auto t2 = Clock::now();
        reader += t1 - t0;
        bare += t2 - t1;
        if (t->TextLast != MaxTexts - 1) state.SkipWithError("the full drawing was not read");
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(reader) / std::chrono::duration<double>(bare);
}
BENCHMARK(BM_READFIRSTOverFileBytes)->Unit(benchmark::kMicrosecond);

// The reader alone, over bytes already in memory.
void BM_readJwcBytes(benchmark::State& state) {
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
