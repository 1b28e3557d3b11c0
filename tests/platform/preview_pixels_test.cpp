// The raster preview's pixels against pictures kept from before its redraw was made faster:
// the sample house and a drawing filled to every table's capacity, whole and zoomed.
#include "../../bench/full_capacity_drawing.h"
#include "display/display_pipeline.h"
#include "drawing/drawing_reader.h"
#include "drawing/workspace.h"
#include "platform/qt/qt_raster_surface.h"
#include "platform/text_encoding.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace kestrel {
namespace {

const std::string GoldenDir = KESTREL_SOURCE_DIR "/tests/platform/golden/";

void readSample(Workspace& ws) {
    std::int16_t variant = 0;
    int overflow = 0;
    READDRAWING(KESTREL_SOURCE_DIR "/samples/sample-house.jwc", ws.drawing, variant, overflow);
    ws.drawing.FileVariant = variant;
    ASSERT_EQ(overflow, 0);
}

struct PixelCase {
    const char* name;
    std::function<void(Workspace&)> fill;
    bool zoomed;
};

class PreviewPixels : public testing::TestWithParam<PixelCase> {};

// A box a quarter of the sheet wide: many lines cross its edges, and dashes are cut near it.
void zoomIn(ViewState& v) {
    v.ZoomState = ZoomStep::Stretching;
    v.ViewX1 = 150, v.ViewY1 = -180, v.ViewX2 = 255, v.ViewY2 = -110;
}

TEST_P(PreviewPixels, EqualTheKeptPicture) {
    const PixelCase& c = GetParam();
    auto ws = makeWorkspace();
    c.fill(*ws);
    QtRasterSurface surface(630, 448);
    ws->view.SurfaceWidth = 630, ws->view.SurfaceHeight = 448;
    if (c.zoomed) zoomIn(ws->view);
    DISPGRAPH(*ws, surface, ws->drawing.FileVariant, false);
    // A second redraw on the same surface must not differ from the first.
    DISPGRAPH(*ws, surface, ws->drawing.FileVariant, false);
    const QImage got = surface.image().convertToFormat(QImage::Format_RGB32);
    const std::string golden = GoldenDir + c.name + ".png";
    const QImage want =
        QImage(QString::fromStdString(golden)).convertToFormat(QImage::Format_RGB32);
    int differing = got.width() * got.height();
    if (got.size() == want.size()) {
        differing = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) differing += got.pixel(x, y) != want.pixel(x, y);
    }
    if (differing > 0) got.save(QString::fromStdString(GoldenDir + c.name + ".out.png"));
    EXPECT_EQ(differing, 0) << "the new picture is beside the kept one as " << c.name << ".out.png";
}

INSTANTIATE_TEST_SUITE_P(Drawings, PreviewPixels,
                         testing::Values(PixelCase{"sample_house", readSample, false},
                                         PixelCase{"sample_house_zoomed", readSample, true},
                                         PixelCase{"full_capacity", fillDrawing, false},
                                         PixelCase{"full_capacity_zoomed", fillDrawing, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Passes every call on to a raster surface, but ends each clear by taking the cleared picture,
// so that the surface paints each call the moment it comes instead of holding the redraw.
class CallByCall final : public Surface {
  public:
    explicit CallByCall(QtRasterSurface& s) : s_(s) {}
    int width() const override { return s_.width(); }
    int height() const override { return s_.height(); }
    void setBackground(int colour) override { s_.setBackground(colour); }
    void clear() override {
        s_.setWindow(wx1_, wy1_, wx2_, wy2_);
        s_.setViewport(vx1_, vy1_, vx2_, vy2_);
        s_.clear();
        s_.image();
    }
    void line(float x1, float y1, float x2, float y2, int c) override {
        s_.line(x1, y1, x2, y2, c);
    }
    void point(float x, float y, int c) override { s_.point(x, y, c); }
    void dot(float x, float y, float r, int c) override { s_.dot(x, y, r, c); }
    void xorRect(float x1, float y1, float x2, float y2, int c) override {
        s_.xorRect(x1, y1, x2, y2, c);
    }
    void setFontHeight(int pixels) override { s_.setFontHeight(pixels); }
    int fontHeight() const override { return s_.fontHeight(); }
    void text(std::string_view sjis, float x, float y, int direction, int c) override {
        s_.text(sjis, x, y, direction, c);
    }

  private:
    QtRasterSurface& s_;
};

// A drawing of every kind of element at random: lines of every line type, circles, arcs and
// ellipses solid and dashed, texts in every direction, stacked and stroked, and points, over
// an A4 sheet and some way beyond it.
void fillRandomly(Workspace& ws, std::uint32_t seed) {
    DrawingTables& t = ws.drawing;
    Lcg r;
    r.state = seed;
    t.HeaderLines[jwc::SheetWidthField] = "297";
    for (auto* plane : {&t.stateA, &t.stateB})
        for (auto& group : *plane) group.fill(1);
    t.stateB[1][3] = 0; // one layer greyed
    for (int s = 1; s <= 4; ++s)
        t.TextStyleTable[s] = {static_cast<std::int16_t>(s + 2), 0,
                               static_cast<std::int16_t>(15 + 20 * s), 0};
    auto byte = [&](int n) { return static_cast<std::uint8_t>(r.below(n)); };
    const int lines = 400, arcs = 150, texts = 80, points = 60;
    for (int i = 0; i < lines; ++i) {
        const float x = r.in(-30, 330), y = r.in(-30, 240), a = r.in(0, 6.2832f);
        const float len = i % 7 ? r.in(0, 60) : r.in(100, 900);
        // Line type 0 draws nothing; the line zoomed views look at is solid.
        const auto type = static_cast<std::uint8_t>(i == 1 ? 1 : 1 + r.below(9));
        t.LineTable[i] = {x,        y, x + len * std::cos(a), y + len * std::sin(a), type, byte(10),
                          byte(16), {}};
    }
    for (int i = 0; i < arcs; ++i) {
        ArcRecord& a = t.ArcTable[i];
        a.cx = r.in(-20, 320), a.cy = r.in(-20, 230), a.radius = r.in(0.1f, 80);
        a.flatness = static_cast<std::int16_t>(i % 3 ? 10000 : 1000 + r.below(9000));
        const bool whole = i % 2;
        a.startAngle = whole ? 0 : static_cast<std::int32_t>(r.in(0, 360) * 65536);
        a.endAngle = whole ? 0 : static_cast<std::int32_t>(r.in(0, 360) * 65536);
        a.tilt = static_cast<std::int32_t>(r.in(0, 180) * 65536);
        a.lineType = static_cast<std::uint8_t>(1 + r.below(9));
        a.pen = byte(10), a.layer = byte(16);
    }
    const float dirs[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.6f, 0.8f}};
    for (int i = 0; i < texts; ++i) {
        const float x = r.in(-10, 290), y = r.in(-10, 210), len = r.in(5, 60);
        const auto* d = dirs[r.below(5)];
        const std::uint8_t flags = static_cast<std::uint8_t>(i % 9 == 0 ? 16 : i % 5 == 0 ? 32 : 0);
        t.TextTable[i] = {x, y, x + len * d[0], y + len * d[1], 0, byte(5), byte(16), flags, 0};
        t.TextStrings[i] = utf8ToSjis(Words[r.below(10)]);
    }
    for (int i = 0; i < points; ++i)
        t.PointTable[i] = {r.in(-5, 300), r.in(-5, 215), byte(16), byte(10), {}};
    t.LineLast = lines - 1, t.ArcLast = arcs - 1, t.TextLast = texts - 1, t.PointLast = points - 1;
    t.FileVariant = 1;
    ws.view.ZoomState = ZoomStep::Idle;
}

struct RandomCase {
    const char* name;
    std::uint32_t seed;
    float zoom; // the width of a zoom box about the second line's start, or 0 for none
    int width, height;
};

class HeldRedraw : public testing::TestWithParam<RandomCase> {};

// A held redraw, mapped and painted in one pass when the picture is wanted, leaves the pixels
// the same calls leave when each is painted as it comes.
TEST_P(HeldRedraw, PaintsWhatTheCallsPaintOneByOne) {
    const RandomCase& c = GetParam();
    auto ws = makeWorkspace();
    fillRandomly(*ws, c.seed);
    ws->view.SurfaceWidth = static_cast<std::int16_t>(c.width);
    ws->view.SurfaceHeight = static_cast<std::int16_t>(c.height);
    // A line's end: a line crossing the view with both ends beyond it is not drawn at all.
    const LineRecord& second = ws->drawing.LineTable[1];
    const float mx = second.x1, my = -second.y1;
    auto zoom = [&](ViewState& v) {
        if (c.zoom == 0) return;
        v.ZoomState = ZoomStep::Stretching;
        v.ViewX1 = mx - c.zoom / 2, v.ViewY1 = my - c.zoom / 3;
        v.ViewX2 = mx + c.zoom / 2, v.ViewY2 = my + c.zoom / 3;
    };
    QtRasterSurface held(c.width, c.height), direct(c.width, c.height);
    CallByCall oneByOne(direct);
    zoom(ws->view);
    DISPGRAPH(*ws, held, 1, false);
    const QImage got = held.image().copy();
    ws->view.ZoomState = ZoomStep::Idle;
    zoom(ws->view);
    DISPGRAPH(*ws, oneByOne, 1, false);
    const QImage& want = direct.image();
    ASSERT_EQ(got.size(), want.size());
    int differing = 0, inked = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            differing += got.pixel(x, y) != want.pixel(x, y);
            inked += want.pixel(x, y) != qRgb(0, 0, 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, c.width) << "the drawing must cover some of the picture";
    EXPECT_EQ(held.framesPainted(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drawings, HeldRedraw,
                         testing::Values(RandomCase{"WholeSheet", 1, 0, 630, 448},
                                         RandomCase{"OtherDrawing", 2, 0, 630, 448},
                                         RandomCase{"LargePicture", 3, 0, 1920, 1080},
                                         RandomCase{"SmallPicture", 4, 0, 97, 61},
                                         RandomCase{"Zoomed", 5, 60, 630, 448},
                                         RandomCase{"ZoomedFar", 10, 4, 630, 448}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
