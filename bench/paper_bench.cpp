// Printed pages of a full-capacity drawing: Cairo against Qt's PDF and SVG writers, our whole
// program against LibreCAD's dxf2pdf on the same drawing, and how render grows with size.
#include "display/paper_renderer.h"
#include "drawing/jwc_composer.h"
#include "full_capacity_drawing.h"
#include "platform/cairo_paper_surface.h"
#include "platform/dxf_export.h"
#include "platform/pdf_paper_surface.h"
#include "platform/svg_paper_surface.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrel {
namespace {

// Built on the first call and then shared by the benchmarks here, so its one copy has to stay
// whole. Code that needs a cut-down drawing copies the workspace first, as tablesOf and jwcOf do.
Workspace& drawing() {
    static const std::unique_ptr<Workspace> ws = [] {
        auto w = makeWorkspace();
        fillDrawing(*w);
        w->drawing.HeaderLines[jwc::PaperCodeField] = "3"; // A3
        return w;
    }();
    return *ws;
}

// The drawing with one kind of element alone (1 lines, 2 arcs, 3 texts, 4 points), or whole (0).
const DrawingTables& tablesOf(int only) {
    // One cached workspace per kind, indexed by the argument itself, so it must lie in 0 to 4.
    // Slot 0 stays empty because the whole drawing comes straight from drawing().
    static std::array<std::unique_ptr<Workspace>, 5> kinds;
    if (only == 0) return drawing().drawing;
    if (!kinds[only]) {
        kinds[only] = makeWorkspace();
        *kinds[only] = drawing();
        // The Last fields hold the index of the last record in use, so -1 makes a table empty
        // without touching its records. With only == 2, lines, texts and points get -1 and the
        // arcs keep their count.
        DrawingTables& t = kinds[only]->drawing;
        if (only != 1) t.LineLast = -1;
        if (only != 2) t.ArcLast = -1;
        if (only != 3) t.TextLast = -1;
        if (only != 4) t.PointLast = -1;
    }
    return kinds[only]->drawing;
}

// One application for the whole run, since Qt allows a single instance. QGuiApplication keeps
// references to argc and argv, so they are static and live as long as it does. The Qt page
// benchmarks call this before they open a painter.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "paper_bench";
    static char* argv[] = {name, nullptr};
    // Must come before the constructor below, which picks the platform plugin. A value already set
    // in the environment is kept; otherwise offscreen lets the run work without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    return app;
}

// The same page through QPainter: one QPainterPath per pen run, Qt's own dash patterns
// (in pen widths, so scaled), true ellipses, drawText for texts.
class QtPaperSurface final : public PaperSurface {
  public:
    // unitsPerMm is the number of device units in a millimetre. The device is held by reference,
    // so it must outlive the surface; callers declare it first.
    QtPaperSurface(QPaintDevice& device, double unitsPerMm) : device_(device), k_(unitsPerMm) {}
    void beginPage(double, double) override {
        painter_.begin(&device_);
        painter_.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates are millimetres on the page, whatever the device's resolution.
        // The page size passed in is ignored: the white ground is always A3 landscape.
        painter_.scale(k_, k_);
        painter_.fillRect(QRectF(0, 0, 420, 297), Qt::white);
    }
    void endPage() override {
        // The last run of lines is still waiting in path_, and it must be stroked before the
        // painter ends.
        flush();
        painter_.end();
    }
    void setPen(const PaperPen& p) override {
        // The waiting path belongs to the old pen, so it is stroked before pen_ changes.
        flush();
        QPen pen(QColor(p.colour.r, p.colour.g, p.colour.b), p.width);
        if (!p.dashes.empty()) {
            QList<qreal> pattern;
            // Qt counts dashes in pen widths while PaperPen gives lengths: a dash of 3 with a
            // width of 0.25 becomes 12. The offset is converted the same way. A dashed pen
            // therefore needs a width above zero.
            for (double d : p.dashes) pattern.push_back(d / p.width);
            pen.setDashPattern(pattern);
            pen.setDashOffset(p.dashOffset / p.width);
            // Round caps would lengthen each dash by half a width at both ends and eat into the
            // gaps, so dashed pens get flat ones.
            pen.setCapStyle(Qt::FlatCap);
        } else {
            pen.setCapStyle(Qt::RoundCap);
        }
        pen_ = pen;
    }
    void line(double x1, double y1, double x2, double y2) override {
        // Nothing is painted yet. Lines and arcs gather in path_ until flush strokes them
        // together, and the moveTo keeps each line a separate subpath.
        path_.moveTo(x1, y1), path_.lineTo(x2, y2);
    }
    void arc(const PaperArc& a) override {
        QTransform t;
        // Qt applies the last call first: a unit circle is scaled to the two radii, then tilted,
        // then moved to its centre. A zero ry becomes a sliver, so the transform does not
        // collapse.
        t.translate(a.cx, a.cy).rotateRadians(a.tilt).scale(a.rx, a.ry == 0 ? 1e-6 : a.ry);
        QPainterPath unit;
        // Angles come in radians and Qt takes degrees of the opposite sense, hence the minus. A
        // start of 0 and an end of half pi give from 0 and a sweep of -90.
        const double from = -a.start * 180 / M_PI, sweep = -(a.end - a.start) * 180 / M_PI;
        unit.arcMoveTo(QRectF(-1, -1, 2, 2), from);
        unit.arcTo(QRectF(-1, -1, 2, 2), from, sweep);
        // The transform is applied to the points and not to the painter, so the pen keeps an even
        // width around a flattened ellipse.
        path_.addPath(t.map(unit));
    }
    void dot(double x, double y, double r, Rgb c) override {
        // Earlier lines must be painted first to keep the drawing order. The pen and brush set
        // below go to the painter alone; pen_ is untouched, so the next run of lines still has its
        // own pen.
        flush();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(QColor(c.r, c.g, c.b));
        painter_.drawEllipse(QPointF(x, y), r, r);
        painter_.setBrush(Qt::NoBrush);
    }
    void text(std::string_view utf8, double x, double y, double angle, double h, double,
              Rgb c) override {
        // Flushed for the same order as in dot. The unnamed number is not used, so the font's own
        // advances decide how long the text runs.
        flush();
        QFont font("IPAPGothic");
        font.setPointSizeF(std::max(0.1, h * 72 / 25.4)); // a point size; scaled below
        // Moving, turning and scaling for one text must not leak into the next element, so restore
        // below brings back the page's millimetre scale.
        painter_.save();
        painter_.translate(x, y);
        painter_.rotate(angle * 180 / M_PI);
        painter_.scale(25.4 / 72, 25.4 / 72);
        painter_.setFont(font);
        painter_.setPen(QColor(c.r, c.g, c.b));
        painter_.drawText(QPointF(0, 0), QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        painter_.restore();
    }

  private:
    // Strokes the gathered run with the pen it was gathered under and starts an empty path. Pen
    // changes, dots, texts and the page end all come through here; with nothing gathered it does
    // nothing.
    void flush() {
        if (path_.isEmpty()) return;
        painter_.strokePath(path_, pen_);
        path_ = QPainterPath();
    }
    QPaintDevice& device_;
    double k_;
    QPainter painter_;
    QPen pen_;
    QPainterPath path_;
};

void BM_PaperPdfCairo(benchmark::State& state) {
    std::size_t size = 0;
    // Fetched before the loop, so copying and cutting the drawing is not timed. One pass is a new
    // surface, the page and finish().
    const DrawingTables& t = tablesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CairoPaperSurface s(CairoPaperSurface::Format::Pdf);
        drawDrawingPage(t, PaperStyle{}, s);
        std::string bytes;
        if (!s.finish(bytes)) state.SkipWithError("Cairo failed");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
// Argument 0 the whole drawing; 1-4 its lines, arcs, texts or points alone.
BENCHMARK(BM_PaperPdfCairo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Our own PDF writer on the same page; the arguments as above.
void BM_PaperPdfOwn(benchmark::State& state) {
    std::size_t size = 0;
    const DrawingTables& t = tablesOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PdfPaperSurface s;
        drawDrawingPage(t, PaperStyle{}, s);
        std::string bytes;
        if (!s.finish(bytes)) state.SkipWithError("no page");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PaperPdfOwn)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_PaperSvgCairo(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        CairoPaperSurface s(CairoPaperSurface::Format::Svg);
        drawDrawingPage(drawing().drawing, PaperStyle{}, s);
        std::string bytes;
        if (!s.finish(bytes)) state.SkipWithError("Cairo failed");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PaperSvgCairo)->Unit(benchmark::kMillisecond);

// Our own SVG writer, texts as <text> elements.
void BM_PaperSvgOwn(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        SvgPaperSurface s;
        drawDrawingPage(drawing().drawing, PaperStyle{}, s);
        std::string bytes;
        if (!s.finish(bytes)) state.SkipWithError("no page");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PaperSvgOwn)->Unit(benchmark::kMillisecond);

// Argument: dots per inch.
void BM_PaperPngCairo(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        CairoPaperSurface s(CairoPaperSurface::Format::Png, static_cast<double>(state.range(0)));
        drawDrawingPage(drawing().drawing, PaperStyle{}, s);
        std::string bytes;
        if (!s.finish(bytes)) state.SkipWithError("Cairo failed");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PaperPngCairo)->Arg(96)->Unit(benchmark::kMillisecond);

void BM_PaperPdfQt(benchmark::State& state) {
    application();
    std::size_t size = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setPageSize(QPageSize(QPageSize::A3));
            pdf.setPageOrientation(QPageLayout::Landscape);
            // Without margins the painter's origin is the corner of the paper, which the page's
            // coordinates assume.
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setResolution(720);
            // 720 units per inch over 25.4 mm is about 28.35 units per mm, so 420 mm spans about
            // 11906 units. The surface is declared after the writer and so is destroyed before it.
            QtPaperSurface s(pdf, 720 / 25.4);
            drawDrawingPage(drawing().drawing, PaperStyle{}, s);
        }
        // Read after the block, when the surface and the writer are gone and nothing more can
        // reach the buffer.
        size = static_cast<std::size_t>(buffer.size());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PaperPdfQt)->Unit(benchmark::kMillisecond);

void BM_PaperSvgQt(benchmark::State& state) {
    application();
    std::size_t size = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            // 254 units per inch are 10 per mm, so 4200 by 2970 units are 420 by 297 mm, and the
            // surface gets the same factor of 10. Change these three together.
            svg.setResolution(254);
            svg.setSize(QSize(4200, 2970));
            QtPaperSurface s(svg, 10);
            drawDrawingPage(drawing().drawing, PaperStyle{}, s);
        }
        size = static_cast<std::size_t>(buffer.size());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PaperSvgQt)->Unit(benchmark::kMillisecond);

// The drawing as a JWC file (a share of it) and as DXF, written once into a folder of the run.
// Removed again when the program ends, with everything the runs wrote into it.
struct BenchFolder {
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() {
        // The error code overload does not report a failed removal by throwing, which would end
        // the program in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // The process id keeps two runs at the same time out of each other's folder.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kestrel-paper-bench-" + std::to_string(getpid()));
};

std::filesystem::path benchFolder() {
    // Made on first use and removed when static objects are destroyed at a normal exit.
    static const BenchFolder folder;
    return folder.path;
}

// Writes part/whole of the drawing once and returns the path of the file. The name holds both
// numbers, such as full-1-4.jwc for a quarter, so later calls find the file and skip the work.
std::string jwcOf(int part, int whole) {
    const std::string path =
        (benchFolder() / ("full-" + std::to_string(part) + "-" + std::to_string(whole) + ".jwc"))
            .string();
    if (std::filesystem::exists(path)) return path;
    auto ws = makeWorkspace();
    *ws = drawing();
    // Cuts the copy, not the shared drawing, which other benchmarks still need whole.
    keepShare(*ws, part, whole);
    const DrawingTables& t = ws->drawing;
    JwcComposer c;
    c.paperCode(3).sheetWidth(420).groupScale(0, 100).allStates(1, 1).groupState(1, 1, 0);
    for (int s = 1; s <= 4; ++s)
        c.textStyle(s, t.TextStyleTable[s].attr1, 0, t.TextStyleTable[s].attr3, 0);
    for (int i = 0; i <= t.LineLast; ++i) c.line(t.LineTable[i]);
    for (int i = 0; i <= t.ArcLast; ++i) c.arc(t.ArcTable[i]);
    for (int i = 0; i <= t.TextLast; ++i) c.text(t.TextTable[i], t.TextStrings[i]);
    for (int i = 0; i <= t.PointLast; ++i) c.point(t.PointTable[i]);
    c.writeFile(path);
    return path;
}

struct ProcessCost {
    double seconds = 0;
    // The exit code, or -1 if the program did not exit by itself.
    int status = -1;
};

// Runs a program to its end, measuring its wall time.
ProcessCost runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the exec. execvp
    // takes non-const pointers but does not write through them, and it needs the closing null.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The time covers fork, exec, the program's own run and the wait for its end.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips static destructors, which in this child
        // would delete the folder that the parent is still using.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProcessCost c;
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A program ended by a signal gives -1 and one that could not be started gives 127, so callers
    // need only compare with 0.
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

const std::string Cli = KESTREL_BINARY_DIR "/bin/kestrel-cli";

// The program's peak resident memory in one more run under GNU time, which a small process
// forks: a child of this benchmark would count the copy of it that the fork made as well.
long peakKiBOf(const std::vector<std::string>& args) {
    const std::string report = (benchFolder() / "peak.txt").string();
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), args.begin(), args.end());
    // GNU time passes on the exit status of the program it runs, so a failure of either gives 0
    // here. Otherwise the report holds one number, in KiB.
    if (runProcess(timed).status != 0) return 0;
    long kib = 0;
    std::ifstream(report) >> kib;
    return kib;
}

void processBench(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const ProcessCost c = runProcess(args);
        if (c.status != 0) state.SkipWithError("the program failed");
        // Only the child's time counts, so benchmarks that use this must be registered with
        // UseManualTime.
        state.SetIterationTime(c.seconds);
    }
    // One more run after the loop, outside the timing. 51200 KiB would show as 50.
    state.counters["peakMiB"] = static_cast<double>(peakKiBOf(args)) / 1024;
}

// Whole process: kestrel-cli render to an A3 PDF page.
void BM_ProcessKestrelPdf(benchmark::State& state) {
    processBench(state, {Cli, "render", "-o", (benchFolder() / "k.pdf").string(), jwcOf(1, 1)});
}
BENCHMARK(BM_ProcessKestrelPdf)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// LibreCAD's dxf2pdf on the same drawing written as DXF; one run, it takes seconds.
void BM_ProcessLibreCadDxf2Pdf(benchmark::State& state) {
    const std::string dxf = (benchFolder() / "full.dxf").string();
    if (!std::filesystem::exists(dxf)) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the other program opens it.
        std::ofstream(dxf, std::ios::binary) << *drawingDxf(drawing().drawing, defaultPenWidths());
    }
    // The child inherits the environment, so this lets it run without a display too.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    processBench(state, {"librecad", "dxf2pdf", "-a", "-p", "420x297", dxf});
}
BENCHMARK(BM_ProcessLibreCadDxf2Pdf)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ProcessKestrelSvg(benchmark::State& state) {
    processBench(state, {Cli, "render", "-o", (benchFolder() / "k.svg").string(), jwcOf(1, 1)});
}
BENCHMARK(BM_ProcessKestrelSvg)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The preview's PNG, and the paper at 96 dpi.
void BM_ProcessKestrelPng(benchmark::State& state) {
    std::vector<std::string> args = {Cli, "render", "-o", (benchFolder() / "k.png").string()};
    // Argument 0 leaves the option out and gives the default picture; 96 adds --dpi=96.
    if (state.range(0) > 0) args.push_back("--dpi=" + std::to_string(state.range(0)));
    args.push_back(jwcOf(1, 1));
    processBench(state, args);
}
BENCHMARK(BM_ProcessKestrelPng)
    ->Arg(0)
    ->Arg(96)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// render of a quarter, a half, three quarters and the whole drawing: time and peak memory
// should grow in proportion, less what every run pays to start.
void shareBench(benchmark::State& state, const std::string& extension) {
    // The extension alone tells the program which format to write. The argument counts quarters,
    // so 3 renders three quarters; the input is composed before processBench starts timing.
    processBench(state, {Cli, "render", "-o", (benchFolder() / ("s." + extension)).string(),
                         jwcOf(static_cast<int>(state.range(0)), 4)});
}

void BM_ProcessKestrelPdfShare(benchmark::State& state) {
    shareBench(state, "pdf");
}
void BM_ProcessKestrelSvgShare(benchmark::State& state) {
    shareBench(state, "svg");
}
// The preview's PNG, render's default picture.
void BM_ProcessKestrelPngShare(benchmark::State& state) {
    shareBench(state, "png");
}
BENCHMARK(BM_ProcessKestrelPdfShare)
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessKestrelSvgShare)
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessKestrelPngShare)
    ->DenseRange(1, 4)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrel
