// A full redraw of a drawing at full capacity on the raster preview, beside a baseline that
// paints the same pieces straight with QPainter, so the pipeline's own cost shows.
#include "display/display_pipeline.h"
#include "drawing/workspace.h"
#include "full_capacity_drawing.h"
#include "platform/qt/qt_preview_painting.h"
#include "platform/qt/qt_raster_surface.h"
#include "platform/text_encoding.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace kestrel {
namespace {

Workspace& drawing() {
    static const std::unique_ptr<Workspace> ws = [] {
        auto w = makeWorkspace();
        fillDrawing(*w);
        return w;
    }();
    return *ws;
}

// The same drawing with one kind of element alone, to see where a redraw's time goes.
enum Only { allKinds, onlyLines, onlyArcs, onlyTexts, onlyPoints };

Workspace& drawingOf(int only) {
    static std::array<std::unique_ptr<Workspace>, 5> kinds;
    if (only == allKinds) return drawing();
    if (!kinds[only]) {
        kinds[only] = makeWorkspace();
        *kinds[only] = drawing();
        DrawingTables& t = kinds[only]->drawing;
        if (only != onlyLines) t.LineLast = -1;
        if (only != onlyArcs) t.ArcLast = -1;
        if (only != onlyTexts) t.TextLast = -1;
        if (only != onlyPoints) t.PointLast = -1;
    }
    return *kinds[only];
}

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "display_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    return app;
}

int pixel(double d) {
    return static_cast<int>(std::floor(d + 0.5));
}

// What the pipeline sends, kept in device pixels, in drawing order: the baseline's input.
struct Piece {
    enum Kind { Line, Dot, Text } kind;
    int colour;
    int x1, y1, x2, y2; // a line's ends; a dot's centre and radius; a text's corner, direction
    int text = -1;      // index into the captured texts
};
struct CapturedText {
    QString s;
    int pixels;
    QGlyphRun run;
};

class CaptureSurface final : public Surface {
  public:
    int width() const override { return 630; }
    int height() const override { return 448; }
    void clear() override { pieces.clear(), texts.clear(); }
    void line(float x1, float y1, float x2, float y2, int colour) override {
        double ax = worldToDeviceX(x1), ay = worldToDeviceY(y1), bx = worldToDeviceX(x2),
               by = worldToDeviceY(y2);
        if (clipSegment(ax, ay, bx, by, -4096, -4096, 630 + 4096, 448 + 4096))
            pieces.push_back({Piece::Line, colour, pixel(ax), pixel(ay), pixel(bx), pixel(by)});
    }
    void point(float, float, int) override {}
    void dot(float x, float y, float radius, int colour) override {
        const double r = std::abs(double(worldToDeviceX(x + radius)) - worldToDeviceX(x));
        pieces.push_back(
            {Piece::Dot, colour, pixel(worldToDeviceX(x)), pixel(worldToDeviceY(y)), pixel(r), 0});
    }
    void xorRect(float, float, float, float, int) override {}
    void setFontHeight(int pixels) override { font_ = pixels; }
    int fontHeight() const override { return font_; }
    void text(std::string_view sjis, float x, float y, int direction, int colour) override {
        pieces.push_back({Piece::Text, colour, pixel(worldToDeviceX(x)), pixel(worldToDeviceY(y)),
                          direction, 0, static_cast<int>(texts.size())});
        texts.push_back({QString::fromStdString(sjisToUtf8(sjis)), font_, {}});
    }
    std::vector<Piece> pieces;
    std::vector<CapturedText> texts;

  private:
    int font_ = 12;
};

// The fonts and glyphs of the captured texts, prepared before the clock runs.
struct Prepared {
    std::map<int, QFont> fonts;
    std::map<int, QRawFont> rawFonts;
};

Prepared prepare(CaptureSurface& c) {
    Prepared p;
    for (CapturedText& t : c.texts) {
        if (!p.fonts.count(t.pixels)) {
            p.fonts[t.pixels] = previewFont(t.pixels);
            p.rawFonts[t.pixels] = QRawFont::fromFont(p.fonts[t.pixels]);
        }
        const QRawFont& f = p.rawFonts[t.pixels];
        const QList<quint32> glyphs = f.glyphIndexesForString(t.s);
        QList<QPointF> positions;
        QPointF pen;
        for (const QPointF& a : f.advancesForGlyphIndexes(glyphs))
            positions.push_back(pen), pen += a;
        t.run.setRawFont(f);
        t.run.setGlyphIndexes(glyphs);
        t.run.setPositions(positions);
    }
    return p;
}

CaptureSurface& captured() {
    static CaptureSurface c;
    static bool done = false;
    if (!done) DISPGRAPH(drawing(), c, 1, 0), done = true;
    return c;
}

// Paints the captured pieces with the fewest QPainter calls: pens set on change, integer
// coordinates, texts either as prepared glyph runs or through drawText.
void paintBaseline(QPainter& p, const CaptureSurface& c, const Prepared& prep, bool glyphRuns) {
    int colour = -1, font = -1;
    for (const Piece& piece : c.pieces) {
        if (piece.colour != colour) {
            colour = piece.colour;
            p.setPen(QPen(paletteQColor(colour), 0));
            p.setBrush(paletteQColor(colour));
        }
        if (piece.kind == Piece::Line) {
            p.drawLine(piece.x1, piece.y1, piece.x2, piece.y2);
        } else if (piece.kind == Piece::Dot) {
            p.drawEllipse(QPoint(piece.x1, piece.y1), piece.x2, piece.x2);
        } else {
            const CapturedText& t = c.texts[piece.text];
            const QuarterTurn q = quarterTurn(piece.x2);
            p.setTransform(QTransform(q.cos, q.sin, -q.sin, q.cos, piece.x1, piece.y1));
            const QRawFont& raw = prep.rawFonts.at(t.pixels);
            if (glyphRuns) {
                p.drawGlyphRun(QPointF(0, raw.ascent()), t.run);
            } else {
                if (t.pixels != font) p.setFont(prep.fonts.at(t.pixels)), font = t.pixels;
                p.drawText(QPointF(0, raw.ascent()), t.s);
            }
            p.resetTransform();
        }
    }
}

void reportCounts(benchmark::State& state) {
    if (state.range(0) != allKinds) return;
    const CaptureSurface& c = captured();
    int lines = 0, texts = 0;
    double pixels = 0;
    for (const Piece& p : c.pieces) {
        lines += p.kind == Piece::Line, texts += p.kind == Piece::Text;
        if (p.kind == Piece::Line)
            pixels += std::max(std::abs(p.x2 - p.x1), std::abs(p.y2 - p.y1)) + 1;
    }
    state.counters["lines"] = lines;
    state.counters["linePixels"] = pixels;
    state.counters["texts"] = texts;
}

void BM_DispgraphFullRedraw(benchmark::State& state) {
    application();
    Workspace& ws = drawingOf(static_cast<int>(state.range(0)));
    QtRasterSurface surface(630, 448);
    for (auto _ : state) {
        DISPGRAPH(ws, surface, 1, 0);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    state.counters["painted"] = surface.framesPainted();
    state.counters["kept"] = surface.framesKept();
    reportCounts(state);
}
// Argument 0 the whole drawing; 1-4 its lines, arcs, texts or points alone. The view and the
// drawing stay as they were, as in a repaint or the right button on the whole sheet: the
// surface finds the picture it holds already made by the very same calls.
BENCHMARK(BM_DispgraphFullRedraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same with one line's pen changed before every redraw, so that each one is painted whole:
// a redraw after the drawing changed, or one the surface cannot know to be the same.
void BM_DispgraphFullRedrawPainted(benchmark::State& state) {
    application();
    static const std::unique_ptr<Workspace> ws = [] {
        auto w = makeWorkspace();
        *w = drawing();
        return w;
    }();
    QtRasterSurface surface(630, 448);
    LineRecord& first = ws->drawing.LineTable[0];
    for (auto _ : state) {
        first.pen = static_cast<std::uint8_t>(first.pen == 1 ? 2 : 1);
        DISPGRAPH(*ws, surface, 1, false);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    state.counters["painted"] = surface.framesPainted();
    state.counters["kept"] = surface.framesKept();
}
BENCHMARK(BM_DispgraphFullRedrawPainted)->Unit(benchmark::kMillisecond);

// A zoomed view, a box a quarter of the sheet wide: most lines lie outside it, the rest are
// cut into far more pieces per line.
void BM_DispgraphZoomedRedraw(benchmark::State& state) {
    application();
    static const std::unique_ptr<Workspace> ws = [] {
        auto w = makeWorkspace();
        *w = drawing();
        return w;
    }();
    QtRasterSurface surface(630, 448);
    // The box's right edge moves by a hair each time, so that every redraw is painted, not
    // found the same as the last.
    bool nudged = false;
    for (auto _ : state) {
        ViewState& v = ws->view;
        v.ZoomState = ZoomStep::Stretching;
        v.ViewX1 = 150, v.ViewY1 = -180, v.ViewX2 = nudged ? 255.001f : 255, v.ViewY2 = -110;
        nudged = !nudged;
        DISPGRAPH(*ws, surface, 1, 0);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    state.counters["painted"] = surface.framesPainted();
    CaptureSurface pieces;
    DISPGRAPH(*ws, pieces, 1, 0);
    int touching = 0; // pieces whose bounding box meets the surface
    for (const Piece& p : pieces.pieces)
        touching += p.kind == Piece::Line && std::max(p.x1, p.x2) >= 0 &&
                    std::min(p.x1, p.x2) < 630 && std::max(p.y1, p.y2) >= 0 &&
                    std::min(p.y1, p.y2) < 448;
    state.counters["lines"] = static_cast<double>(pieces.pieces.size());
    state.counters["linesOnSurface"] = touching;
}
BENCHMARK(BM_DispgraphZoomedRedraw)->Unit(benchmark::kMillisecond);

void baseline(benchmark::State& state, bool glyphRuns) {
    application();
    CaptureSurface& c = captured();
    const Prepared prep = prepare(c);
    QImage image(630, 448, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        paintBaseline(p, c, prep, glyphRuns);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The floor: the same pixels painted the way the raster surface paints them.
void BM_BaselineQPainterGlyphRuns(benchmark::State& state) {
    baseline(state, true);
}
BENCHMARK(BM_BaselineQPainterGlyphRuns)->Unit(benchmark::kMillisecond);

// The same with QPainter::drawText laying out every text, for comparison.
void BM_BaselineQPainterDrawText(benchmark::State& state) {
    baseline(state, false);
}
BENCHMARK(BM_BaselineQPainterDrawText)->Unit(benchmark::kMillisecond);

// The same pieces sent straight to the raster surface in device pixels: the surface's own
// cost, without the pipeline and the renderers.
void BM_BaselineRasterSurface(benchmark::State& state) {
    application();
    // -1 every piece, else the lines, dots or texts alone.
    const int kind = static_cast<int>(state.range(0));
    const CaptureSurface& c = captured();
    std::vector<std::string> sjis;
    for (const CapturedText& t : c.texts) sjis.push_back(utf8ToSjis(t.s.toStdString()));
    QtRasterSurface surface(630, 448);
    surface.setWindow(0, 0, 630, 448);
    for (auto _ : state) {
        surface.clear();
        // The cleared picture is taken at once, so that the pieces are painted as they come
        // rather than held and found the same as last time.
        benchmark::DoNotOptimize(surface.image().constBits());
        for (const Piece& p : c.pieces) {
            if (kind >= 0 && p.kind != kind) continue;
            if (p.kind == Piece::Line) {
                surface.line(float(p.x1), float(p.y1), float(p.x2), float(p.y2), p.colour);
            } else if (p.kind == Piece::Dot) {
                surface.dot(float(p.x1), float(p.y1), float(p.x2), p.colour);
            } else {
                surface.setFontHeight(c.texts[p.text].pixels);
                surface.text(sjis[p.text], float(p.x1), float(p.y1), p.x2, p.colour);
            }
        }
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_BaselineRasterSurface)->DenseRange(-1, 2)->Unit(benchmark::kMillisecond);

// The pipeline and renderers alone, on a surface that paints nothing.
class NullSurface final : public Surface {
  public:
    int width() const override { return 630; }
    int height() const override { return 448; }
    void clear() override {}
    void line(float x1, float, float, float, int) override { benchmark::DoNotOptimize(x1); }
    void point(float, float, int) override {}
    void dot(float x, float, float, int) override { benchmark::DoNotOptimize(x); }
    void xorRect(float, float, float, float, int) override {}
    void setFontHeight(int pixels) override { font_ = pixels; }
    int fontHeight() const override { return font_; }
    void text(std::string_view s, float, float, int, int) override {
        benchmark::DoNotOptimize(s.data());
    }

  private:
    int font_ = 12;
};

void BM_DispgraphOnNullSurface(benchmark::State& state) {
    Workspace& ws = drawingOf(static_cast<int>(state.range(0)));
    NullSurface surface;
    for (auto _ : state) DISPGRAPH(ws, surface, 1, 0);
}
BENCHMARK(BM_DispgraphOnNullSurface)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrel
