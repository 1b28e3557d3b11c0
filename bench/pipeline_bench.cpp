// The conversion's value steps one by one, on the drawing of 5,000 plan walls (20,000 model
// segments): readDrawing from bytes, buildModel (which works on a copy of the drawing's tables
// and fresh model tables), project on the kept Model, and writeJwc of the result.
#include "drawing/drawing_reader.h"
#include "drawing/jwc_composer.h"
#include "drawing/jwc_writer.h"
#include "drawing/jww_source.h"
#include "perspective/model_build.h"
#include "perspective/model_projection.h"
#include "perspective/view_input.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kestrel {
namespace {

constexpr int Walls = 5000; // four segments each

std::vector<std::uint8_t> wallBytes() {
    JwcComposer c;
    c.point(0, 0, 0).point(300, 50, 40).point(100, 50, 32);
    c.text(0, 0, 10, 0, "0+2400", 1, 0);
    for (int i = 0; i < Walls; ++i) {
        const float x = float(i % 100) * 4, y = float(i / 100) * 4;
        c.line(x, y, x + 3, y + 1, 1, 1, 0);
    }
    return c.bytes();
}

struct Chain {
    std::vector<std::uint8_t> bytes = wallBytes();
    Drawing drawing = readDrawing(bytes);
    BuiltModel built = buildModel(drawing, drawingScale(*drawing.tables));
    ViewParameters view = viewParameters(ViewBoxTexts{}, built.model.scale);
};

Chain& chain() {
    static Chain c;
    return c;
}

void BM_ReadDrawing(benchmark::State& state) {
    const auto& bytes = chain().bytes;
    for (auto _ : state) benchmark::DoNotOptimize(readDrawing(bytes).tables->LineLast);
}
BENCHMARK(BM_ReadDrawing)->Unit(benchmark::kMicrosecond);

void BM_BuildModel(benchmark::State& state) {
    const Chain& c = chain();
    const auto scale = drawingScale(*c.drawing.tables);
    for (auto _ : state) {
        const BuiltModel built = buildModel(c.drawing, scale);
        benchmark::DoNotOptimize(built.model.segments.data());
    }
    state.counters["segments"] = double(c.built.model.segments.size());
}
BENCHMARK(BM_BuildModel)->Unit(benchmark::kMicrosecond);

// The same with one builder kept: its working tables are made once.
void BM_BuildModelReused(benchmark::State& state) {
    const Chain& c = chain();
    const auto scale = drawingScale(*c.drawing.tables);
    ModelBuilder builder;
    for (auto _ : state) {
        const BuiltModel built = builder.build(*c.drawing.tables, scale);
        benchmark::DoNotOptimize(built.model.segments.data());
    }
}
BENCHMARK(BM_BuildModelReused)->Unit(benchmark::kMicrosecond);

// What a live view does every frame: the kept model projected into a kept result.
void BM_ProjectKeptModel(benchmark::State& state) {
    const Chain& c = chain();
    Perspective out;
    for (auto _ : state) {
        project(c.built.model, c.view, c.built.model.origins, out);
        benchmark::DoNotOptimize(out.lines.data());
    }
}
BENCHMARK(BM_ProjectKeptModel)->Unit(benchmark::kMicrosecond);

void BM_WriteJwc(benchmark::State& state) {
    const Chain& c = chain();
    const Perspective p = project(c.built.model, c.view, c.built.model.origins);
    JwcSource source;
    parseHeaderSource(c.bytes, source);
    const ViewTexts texts{"60", "0", "10000", "1600"};
    for (auto _ : state) benchmark::DoNotOptimize(writeJwc(p, source, texts).size());
}
BENCHMARK(BM_WriteJwc)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrel
