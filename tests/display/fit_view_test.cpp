// The fit view frames the drawn lines with the margin, at any surface size and proportion.
#include "display/fit_view.h"
#include "platform/surface_recording.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrel {
namespace {

struct FitCase {
    const char* name;
    int width, height;    // the surface
    float x1, y1, x2, y2; // the extent of the result lines, drawing coordinates
};

class FitView : public testing::TestWithParam<FitCase> {};

// The share of the picture the margin takes on the side where the lines reach furthest.
constexpr float MarginShare = FitMargin / (1 + 2 * FitMargin);

TEST_P(FitView, PutsTheExtentInsideThePictureWithTheMarginOnTheTightSide) {
    const FitCase& c = GetParam();
    auto ws = makeWorkspace();
    ws->view.SurfaceWidth = static_cast<std::int16_t>(c.width);
    ws->view.SurfaceHeight = static_cast<std::int16_t>(c.height);
    ws->view.ResultShown = 1;
    ws->model.Line3DLast = 1;
    ws->model.PerspLineCount = 3;
    // A diagonal, and a short line inside, so the extent is made of several lines' ends.
    ws->model.PerspLineTable[0] = LineRecord{c.x1, c.y1, c.x2, c.y2};
    ws->model.PerspLineTable[1] = LineRecord{(c.x1 + c.x2) / 2, c.y1, c.x2, (c.y1 + c.y2) / 2};
    ws->model.PerspLineTable[2] = LineRecord{c.x1, c.y2, c.x1, c.y2};
    for (int i = 0; i < 3; ++i) {
        ws->model.PerspLineTable[i].lineType = 1; // solid, as every result line
        ws->model.PerspLineTable[i].pen = 2;
    }
    RecordingSurface s(c.width, c.height);
    FITVIEW(*ws, s);

    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& seg : s.segments()) {
        for (auto [x, y] : {std::pair{seg.x1, seg.y1}, std::pair{seg.x2, seg.y2}}) {
            left = std::min(left, s.worldToDeviceX(x)),
            right = std::max(right, s.worldToDeviceX(x));
            top = std::min(top, s.worldToDeviceY(y)),
            bottom = std::max(bottom, s.worldToDeviceY(y));
        }
    }
    ASSERT_FALSE(s.segments().empty());
    const float mx = MarginShare * c.width, my = MarginShare * c.height;
    // Both margins at least the share, equal on both sides, and exactly it on one axis.
    EXPECT_GE(left, mx - 1);
    EXPECT_GE(top, my - 1);
    EXPECT_NEAR(left, c.width - right, 1.0f);
    EXPECT_NEAR(top, c.height - bottom, 1.0f);
    const bool widthTight = std::abs(left - mx) <= 1, heightTight = std::abs(top - my) <= 1;
    EXPECT_TRUE(widthTight || heightTight) << left << " " << top;
    EXPECT_EQ(ws->view.ZoomState, ZoomStep::Idle) << "the fit view leaves no box half drawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, FitView,
                         testing::Values(FitCase{"widePreview", 630, 448, 100, 150, 260, 190},
                                         FitCase{"tallPreview", 630, 448, 100, 100, 120, 260},
                                         FitCase{"wideFullHd", 1920, 1080, -50, 10, 400, 60},
                                         FitCase{"tallSquarePicture", 800, 800, 0, 0, 10, 300},
                                         FitCase{"narrowPicture", 300, 900, 5, 5, 200, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FitViewEmpty, WithoutLinesShowsTheWholeSheetAsTheRightButtonDoes) {
    auto ws = makeWorkspace();
    ws->drawing.HeaderLines[32] = "420";
    RecordingSurface fitted;
    FITVIEW(*ws, fitted);
    EXPECT_FLOAT_EQ(ws->view.ViewX1, 0);
    EXPECT_FLOAT_EQ(ws->view.ViewX2, 420);
}

TEST(ViewAspect, IsThePreviewsOwnRatioAtItsOwnSize) {
    ViewState v;
    EXPECT_EQ(viewAspect(v), 0.710429f);
    v.SurfaceWidth = 1260, v.SurfaceHeight = 896;
    EXPECT_FLOAT_EQ(viewAspect(v), 0.710429f);
    v.SurfaceWidth = 630, v.SurfaceHeight = 896;
    EXPECT_FLOAT_EQ(viewAspect(v), 2 * 0.710429f);
}

} // namespace
} // namespace kestrel
