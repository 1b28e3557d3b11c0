// A live frame, as the window draws one while the user drags: the kept model projected for a
// new angle and the preview redrawn, for the sample house in each view kind and for a model at
// the result's full capacity with every line in view. Goals: 16 ms and 50 ms a frame, the
// sample's with hidden lines removed or dashed too.
#include "drawing/workspace.h"
#include "perspective/conversion.h"
#include "perspective/kept_projection.h"
#include "perspective/view_input.h"
#include "perspective/view_kinds.h"
#include "platform/batch_form.h"
#include "platform/qt/qt_raster_surface.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace kestrel {
namespace {

QGuiApplication& application() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "live_view_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

const std::string SampleHouse =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "samples/sample-house.jwc")
        .string();

// The sample converted once, as "実行" leaves it, on a preview-sized raster surface.
struct LiveSetup {
    std::unique_ptr<Workspace> ws = makeWorkspace();
    QtRasterSurface surface{630, 448};
    std::ostringstream messages;
    std::unique_ptr<BatchForm> form;

    explicit LiveSetup(ViewKind kind, HiddenLines hidden = HiddenLines::show) {
        BatchOptions o;
        o.inputs = {SampleHouse};
        o.view = std::string(viewKindName(kind));
        o.horizon = true;
        o.hiddenLines = hidden;
        form = std::make_unique<BatchForm>(o, messages, &surface);
        form->registerInputs(ws->FileList);
        BUTTON10_ON(*ws, *form);
    }
};

// Turns the kept model a quarter degree per frame, back and forth over 40 to 80 degrees.
void runFrames(benchmark::State& state, LiveSetup& live, Surface& target) {
    BatchForm& form = *live.form;
    int step = 0;
    for (auto _ : state) {
        const float angle = 40 + static_cast<float>(step++ % 160) * 0.25f;
        form.setText(Control::EDIT1, formatNumber(angle));
        if (!reprojectResult(*live.ws, form)) state.SkipWithError("nothing to re-project");
        benchmark::DoNotOptimize(target.width());
    }
    state.counters["lines"] = live.ws->model.PerspLineCount;
}

void BM_LiveFrameSample(benchmark::State& state) {
    application();
    LiveSetup live(static_cast<ViewKind>(state.range(0)));
    if (live.ws->model.Kept.empty()) state.SkipWithError("the sample did not convert");
    runFrames(state, live, live.surface);
}
// 0 two-point, 1 bird, 2 parallel.
BENCHMARK(BM_LiveFrameSample)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The same frames with the kept faces hiding lines again at every angle: the first argument is
// the view kind as above, the second 1 for removed and 2 for dashed hidden lines.
void BM_LiveFrameSampleHiddenLines(benchmark::State& state) {
    application();
    LiveSetup live(static_cast<ViewKind>(state.range(0)), static_cast<HiddenLines>(state.range(1)));
    if (live.ws->model.Kept.empty()) state.SkipWithError("the sample did not convert");
    runFrames(state, live, live.surface);
}
BENCHMARK(BM_LiveFrameSampleHiddenLines)
    ->ArgsProduct({{0, 1, 2}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

// A small fixed generator: the same model on every machine.
struct Lcg {
    std::uint32_t state = 2024;
    float in(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.f;
    }
};

// The sample's kept model replaced by 20,000 segments, the result's capacity, all in front
// of the eye: random edges inside a block 12 m by 9 m by 7 m at 1:100; with the horizon line
// that fills every slot.
void fillToCapacity(ModelTables& m) {
    KeptDrawing kept = m.Kept.front();
    m.KeptSegments.clear();
    Lcg r;
    for (int i = 0; i < ResultCapacity - 1; ++i) {
        Line3DRecord s;
        s.x1 = r.in(0, 120), s.y1 = r.in(0, 90), s.z1 = r.in(0, 70);
        s.x2 = s.x1 + r.in(-20, 20), s.y2 = s.y1 + r.in(-20, 20), s.z2 = s.z1 + r.in(-10, 10);
        m.KeptSegments.push_back(s);
    }
    kept.first = 0;
    kept.count = ResultCapacity - 1;
    m.Kept = {kept};
}

void BM_LiveFrameFullCapacity(benchmark::State& state) {
    application();
    LiveSetup live(static_cast<ViewKind>(state.range(0)));
    if (live.ws->model.Kept.empty()) state.SkipWithError("the sample did not convert");
    fillToCapacity(live.ws->model);
    runFrames(state, live, live.surface);
}
BENCHMARK(BM_LiveFrameFullCapacity)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The projection alone, on a surface that draws nothing: how much of a frame is the redraw.
void BM_LiveProjectionOnlyFullCapacity(benchmark::State& state) {
    application();
    BlankSurface blank(630, 448);
    LiveSetup live(ViewKind::TwoPoint);
    if (live.ws->model.Kept.empty()) state.SkipWithError("the sample did not convert");
    BatchOptions o;
    o.inputs = {SampleHouse};
    live.form = std::make_unique<BatchForm>(o, live.messages, &blank);
    fillToCapacity(live.ws->model);
    runFrames(state, live, blank);
}
BENCHMARK(BM_LiveProjectionOnlyFullCapacity)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrel
