// The raster preview's pixels against pictures kept from before its redraw was made faster:
// the sample house and a drawing filled to every table's capacity, whole and zoomed.
#include "../../bench/full_capacity_drawing.h"
#include "display/display_pipeline.h"
#include "drawing/drawing_reader.h"
#include "drawing/workspace.h"
#include "platform/qt/qt_raster_surface.h"

#include <QImage>
#include <gtest/gtest.h>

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

} // namespace
} // namespace kestrel
