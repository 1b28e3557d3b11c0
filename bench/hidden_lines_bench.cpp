// Hidden-line removal against the plain conversion: the sample house, and a generated town of
// boxes at a quarter, half and full capacity (about 20,000 segments) to show the growth.
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "platform/batch_form.h"
#include "sample_house.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace kestrel {
namespace {

std::unique_ptr<Workspace> workspaceOf(const JwcComposer& c) {
    auto ws = makeWorkspace();
    const auto bytes = c.bytes();
    int overflow = 0;
    readJwcBytes(bytes, ws->drawing, ws->drawing.FileVariant, overflow);
    ws->drawing.LastReadOverflow = overflow;
    ws->FileList[0] = {"drawing.jwc", "drawing.jwc"};
    return ws;
}

// Boxes 30 x 30 x 30 on a grid of 40, 50 to a row, on plan layer 0-0: 16 segments and six
// faces each, so 1,250 boxes are 20,000 segments.
JwcComposer town(int boxes) {
    JwcComposer c;
    c.point(0, 0, 0).point(300, 50, 40).point(100, 50, 32);
    c.text(0, 0, 10, 0, "0+30", 1, 0);
    for (int i = 0; i < boxes; ++i) {
        const float x = float(i % 50) * 40, y = float(i / 50) * 40;
        c.line(x, y, x + 30, y, 1, 1, 0).line(x + 30, y, x + 30, y + 30, 1, 1, 0);
        c.line(x + 30, y + 30, x, y + 30, 1, 1, 0).line(x, y + 30, x, y, 1, 1, 0);
    }
    return c;
}

struct Run {
    std::unique_ptr<Workspace> ws;
    std::ostringstream messages;
    std::unique_ptr<BatchForm> form;

    Run(const JwcComposer& c, HiddenLines mode, BatchOptions o) : ws(workspaceOf(c)) {
        o.hiddenLines = mode;
        form = std::make_unique<BatchForm>(o, messages);
    }
    void once() {
        ws->model.PerspLineCount = 0;
        ws->model.Line3DLast = -1;
        ws->model.KeptSegments.clear();
        ws->model.Kept.clear();
        ws->model.KeptFaces.clear();
        convertDrawing(*ws, *form, 0);
    }
};

void measure(benchmark::State& state, Run& run) {
    for (auto _ : state) {
        run.once();
        benchmark::DoNotOptimize(run.ws->model.PerspLineCount);
    }
    state.counters["segments"] = run.ws->model.Line3DLast + 1;
    state.counters["lines"] = run.ws->model.PerspLineCount;
    // 1 when the result did not fit the 20,001 slots and the conversion stopped with a message.
    state.counters["overflow"] = run.messages.str().find("線の数が多すぎます") != std::string::npos;
}

void BM_SampleHouse(benchmark::State& state) {
    Run run(composeSampleHouse(), static_cast<HiddenLines>(state.range(0)), BatchOptions{});
    measure(state, run);
}

// Seen from 3,000 in front and 200 up, at 30 degrees: rows hide rows behind them.
void BM_Town(benchmark::State& state) {
    BatchOptions view;
    view.angle = "30";
    view.eyeDistance = "3000";
    view.eyeHeight = "200";
    Run run(town(static_cast<int>(state.range(0))), static_cast<HiddenLines>(state.range(1)), view);
    measure(state, run);
}

// 0 show (the plain conversion), 1 remove, 2 dashed. At full size dashed gives more pieces
// than the slots hold, so the town of 918 boxes, the largest whose dashed result fits
// (19,989 lines), is measured in all three modes too.
BENCHMARK(BM_SampleHouse)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Town)->ArgsProduct({{312, 625, 918, 1250}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrel
