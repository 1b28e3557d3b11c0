// What a reader's time is measured against: the file's bytes into memory and nothing more, and
// the two timed in turns in one run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace kestrel {

// A drawing written once to a temporary file by write(path), removed when the program ends.
struct TemporaryDrawing {
    template <class Write>
    TemporaryDrawing(const std::string& extension, Write write)
        : path((std::filesystem::temp_directory_path() /
                ("kestrel_reader_bench_" + std::to_string(::getpid()) + extension))
                   .string()) {
        write(path);
    }
    ~TemporaryDrawing() { std::filesystem::remove(path); }
    const std::string path;
};

// The floor every reader pays: the file's bytes into memory, the way the readers take them (a
// buffer of the file's length, not cleared before the read).
inline std::unique_ptr<char[]> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamsize length = file.tellg();
    auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length));
    file.seekg(0, std::ios::beg);
    file.read(bytes.get(), length);
    return bytes;
}

inline void benchFileBytes(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        auto bytes = fileBytes(path);
        benchmark::DoNotOptimize(bytes.get());
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}

// read(path) and the bare read timed in turns in one run, so that their ratio does not depend
// on how loaded the machine was in two separate runs; read returns false when the drawing was
// not read whole.
template <class Read>
void benchRatioToFileBytes(benchmark::State& state, const std::string& path, Read read) {
    using Clock = std::chrono::steady_clock;
    Clock::duration reader{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool whole = read(path);
        const auto t1 = Clock::now();
        auto bytes = fileBytes(path);
        benchmark::DoNotOptimize(bytes.get());
        const auto t2 = Clock::now();
        reader += t1 - t0;
        bare += t2 - t1;
        if (!whole) state.SkipWithError("the drawing was not read whole");
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(reader) / std::chrono::duration<double>(bare);
}

} // namespace kestrel
