// The conversion of a drawing that yields 20,000 model segments, against a loop that only
// applies the projection arithmetic to their 40,000 end points.
#include "drawing/constants.h"
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"
#include "model/plan_data.h"
#include "perspective/conversion.h"
#include "perspective/model_projection.h"
#include "perspective/projection.h"
#include "platform/batch_form.h"
#include "wall_drawing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <vector>

namespace kestrel {
namespace {

std::unique_ptr<Workspace> wallDrawing() {
    auto ws = makeWorkspace();
    const auto bytes = wallDrawingBytes();
    int overflow = 0;
    readJwcBytes(bytes, ws->drawing, ws->drawing.FileVariant, overflow);
    ws->drawing.LastReadOverflow = overflow;
    ws->FileList[0] = {"walls.jwc", "walls.jwc"};
    return ws;
}

struct Fixture {
    std::unique_ptr<Workspace> ws = wallDrawing();
    std::ostringstream messages;
    BatchForm form{BatchOptions{}, messages};
};

// Each execute run starts with nothing kept, as BUTTON10_ON does; without this every iteration
// would keep another 20,000 segments and measure the growth of that store instead.
void startRun(ModelTables& m) {
    m.PerspLineCount = 0;
    m.Line3DLast = -1;
    m.KeptSegments.clear();
    m.Kept.clear();
    m.KeptFaces.clear();
}

// The conversion: checks, reference search, every builder and the projection.
void convertOnce(Fixture& f) {
    startRun(f.ws->model);
    convertDrawing(*f.ws, f.form, 0);
}

// DETAHNKAN whole: the conversion and then the redraw of the result, on a surface that
// draws nothing (the line renderer's work is still done).
void convertAndShowOnce(Fixture& f) {
    startRun(f.ws->model);
    DETAHNKAN(*f.ws, f.form, 0);
}

// The same arithmetic as the projection, on the end points alone: two products and a sum for
// the turn, a division, and the scaled point.
float projectionBaseline(const std::vector<float>& xyz, float c, float sn, float D, float d,
                         float h, float X0, float Y0) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
        const float Xr = xyz[i] * c - xyz[i + 1] * sn;
        const float Yr = xyz[i] * sn + xyz[i + 1] * c;
        const float f = d / (d + D + Yr);
        sum += Xr * f + X0 + (xyz[i + 2] - h) * f + h + Y0;
    }
    return sum;
}

std::vector<float> endPoints(const ModelTables& m, int count) {
    std::vector<float> xyz;
    for (int j = 0; j < count; ++j) {
        const Line3DRecord& s = m.Line3DTable[j];
        xyz.insert(xyz.end(), {s.x1, s.y1, s.z1, s.x2, s.y2, s.z2});
    }
    return xyz;
}

void BM_Conversion(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        convertOnce(f);
        benchmark::DoNotOptimize(f.ws->model.PerspLineTable[0]);
    }
    if (f.ws->model.PerspLineCount != 4 * Walls) state.SkipWithError("unexpected line count");
    state.counters["segments"] = f.ws->model.PerspLineCount;
}
BENCHMARK(BM_Conversion)->Unit(benchmark::kMicrosecond);

void BM_ConversionAndRedraw(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        convertAndShowOnce(f);
        benchmark::DoNotOptimize(f.ws->model.PerspLineTable[0]);
    }
    if (f.ws->model.PerspLineCount != 4 * Walls) state.SkipWithError("unexpected line count");
    state.counters["segments"] = f.ws->model.PerspLineCount;
}
BENCHMARK(BM_ConversionAndRedraw)->Unit(benchmark::kMicrosecond);

// The plan builder and the projection loop alone, without checks and redraw.
void BM_BuildAndProject(benchmark::State& state) {
    Fixture f;
    ModelTables& m = f.ws->model;
    const Projection p = makeProjection({60 * PI / 180, 0, 10000, 1600}, 300, 50);
    for (auto _ : state) {
        m.PerspLineCount = 0;
        m.Line3DLast = -1;
        SUIHEIMENDATA(m, f.ws->drawing, 0, 1);
        for (int j = 0; j <= m.Line3DLast; ++j)
            projectSegment(p, m.Line3DTable[j], m.PerspLineTable[j]);
        benchmark::DoNotOptimize(m.PerspLineTable[0]);
    }
    state.counters["segments"] = m.Line3DLast + 1;
}
BENCHMARK(BM_BuildAndProject)->Unit(benchmark::kMicrosecond);

void BM_ProjectionBaseline(benchmark::State& state) {
    Fixture f;
    convertOnce(f);
    const std::vector<float> xyz = endPoints(f.ws->model, 4 * Walls);
    const float theta = 60 * PI / 180;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            projectionBaseline(xyz, std::cos(theta), std::sin(theta), 0, 10000, 1600, 300, 50));
    state.counters["points"] = static_cast<double>(xyz.size() / 3);
}
BENCHMARK(BM_ProjectionBaseline)->Unit(benchmark::kMicrosecond);

// project() alone on the kept model of the 20,000 segments: what one live-view frame costs
// before drawing. The goal is under 0.2 ms.
void BM_ProjectKeptModel(benchmark::State& state) {
    Fixture f;
    convertOnce(f);
    const Model model = keptModel(f.ws->model, f.ws->model.Kept.back());
    ViewParameters view;
    view.theta = 60 * PI / 180, view.D = 0, view.d = 10000, view.h = 1600;
    std::size_t lines = 0;
    for (auto _ : state) {
        const Perspective p = project(model, view, model.origins);
        lines = p.lines.size();
        benchmark::DoNotOptimize(p.lines.data());
    }
    if (lines != 4 * Walls) state.SkipWithError("unexpected line count");
    state.counters["segments"] = static_cast<double>(model.segments.size());
}
BENCHMARK(BM_ProjectKeptModel)->Unit(benchmark::kMicrosecond);

// The same into one kept result, as a live view projects frame after frame: no memory is
// taken after the first frame.
void BM_ProjectKeptModelReused(benchmark::State& state) {
    Fixture f;
    convertOnce(f);
    const Model model = keptModel(f.ws->model, f.ws->model.Kept.back());
    ViewParameters view;
    view.theta = 60 * PI / 180, view.D = 0, view.d = 10000, view.h = 1600;
    Perspective p;
    for (auto _ : state) {
        project(model, view, model.origins, p);
        benchmark::DoNotOptimize(p.lines.data());
    }
    if (p.lines.size() != 4 * Walls) state.SkipWithError("unexpected line count");
    state.counters["segments"] = static_cast<double>(model.segments.size());
}
BENCHMARK(BM_ProjectKeptModelReused)->Unit(benchmark::kMicrosecond);

// Both measured side by side in one run, so the ratio does not depend on two separate runs.
template <void (*convert)(Fixture&)> void ratioToBaseline(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Fixture f;
    convertOnce(f);
    const std::vector<float> xyz = endPoints(f.ws->model, 4 * Walls);
    Clock::duration conversion{}, baseline{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        convert(f);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(
            projectionBaseline(xyz, 0.5f, 0.8660254f, 0, 10000, 1600, 300, 50));
        const auto t2 = Clock::now();
        conversion += t1 - t0;
        baseline += t2 - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(conversion) / std::chrono::duration<double>(baseline);
}

void BM_ConversionOverBaseline(benchmark::State& state) {
    ratioToBaseline<convertOnce>(state);
}
BENCHMARK(BM_ConversionOverBaseline)->Unit(benchmark::kMicrosecond);

void BM_ConversionAndRedrawOverBaseline(benchmark::State& state) {
    ratioToBaseline<convertAndShowOnce>(state);
}
BENCHMARK(BM_ConversionAndRedrawOverBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrel
