// The raster preview's line pixels: both ends mapped at once against the one-coordinate
// mapping, and the pixels set against the line rule worked out pixel by pixel.
#include "platform/qt/pixel_lines.h"
#include "platform/segment_clip.h"
#include "platform/surface_recording.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace kestrel {
namespace {

constexpr double Guard = 4096;

// The ends as the surface's own one-coordinate mapping gives them, rounded in doubles, cut at
// the guard first when an end lies beyond it.
bool scalarEnds(const Surface& s, float x1, float y1, float x2, float y2, PixelEnds& e) {
    double ax = s.worldToDeviceX(x1), ay = s.worldToDeviceY(y1);
    double bx = s.worldToDeviceX(x2), by = s.worldToDeviceY(y2);
    auto near = [](double d, int size) { return d >= -Guard && d <= size + Guard; };
    const bool inGuard =
        near(ax, s.width()) && near(ay, s.height()) && near(bx, s.width()) && near(by, s.height());
    if (!inGuard &&
        !clipSegment(ax, ay, bx, by, -Guard, -Guard, s.width() + Guard, s.height() + Guard))
        return false;
    auto round = [](double d) { return static_cast<int>(std::floor(d + 0.5)); };
    e = {round(ax), round(ay), round(bx), round(by)};
    return true;
}

struct MappingCase {
    const char* name;
    float window[4];
    int viewport[4];
};

class SegmentMappingTest : public testing::TestWithParam<MappingCase> {};

// Device coordinates a float's width from a half, from an integer, and around zero, where a
// rounding done in floats instead of doubles would go wrong.
std::vector<float> awkwardValues() {
    std::vector<float> v = {0.0f,        -0.0f,        0.5f,    -0.5f,    1.5f,        -1.5f,
                            2.5f,        629.5f,       1e-10f,  -1e-10f,  0.49999997f, -0.49999997f,
                            0.50000006f, -0.50000006f, 4095.5f, -4095.5f, 4096.0f,     -4096.0f,
                            4096.001f,   -4096.001f,   1e6f,    -1e9f};
    for (float base : {0.5f, 1.5f, 7.5f, 100.5f, 447.5f, 1000.5f, -3.5f, -100.5f})
        for (float toward : {-1e30f, 1e30f}) v.push_back(std::nextafter(base, toward));
    return v;
}

TEST_P(SegmentMappingTest, EndsEqualTheOneCoordinateMappingRoundedInDoubles) {
    const MappingCase& c = GetParam();
    RecordingSurface s(630, 448);
    s.setWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
    s.setViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
    const SegmentMapping m(c.window, c.viewport, 630, 448);
    std::mt19937 rng(7);
    // World coordinates spread over the window and far beyond it, at every scale.
    auto world = [&](int axis) {
        const float lo = c.window[axis], hi = c.window[axis + 2];
        const float spread = std::ldexp(1.0f, static_cast<int>(rng() % 24) - 4);
        const float t = std::uniform_real_distribution<float>(-spread, spread)(rng);
        return lo + (hi - lo) * (0.5f + t);
    };
    std::vector<std::array<float, 4>> cases;
    for (int i = 0; i < 200000; ++i) cases.push_back({world(0), world(1), world(0), world(1)});
    // Awkward device values, exact through the unit case's window.
    for (float a : awkwardValues())
        for (float b : awkwardValues()) cases.push_back({a, b, b, a});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    cases.push_back({nan, 1, 2, 3});
    cases.push_back({1, 2, inf, 3});
    cases.push_back({-inf, 2, inf, 3});
    int differing = 0;
    for (const auto& [x1, y1, x2, y2] : cases) {
        PixelEnds want{}, got{};
        const bool wanted = scalarEnds(s, x1, y1, x2, y2, want);
        const bool mapped = m.ends(x1, y1, x2, y2, got);
        const bool same = wanted == mapped && (!wanted || (want.x0 == got.x0 && want.y0 == got.y0 &&
                                                           want.x1 == got.x1 && want.y1 == got.y1));
        if (!same && ++differing <= 5)
            ADD_FAILURE() << "(" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2
                          << "): " << (wanted ? "" : "none ") << want.x0 << "," << want.y0 << " "
                          << want.x1 << "," << want.y1 << " wanted, " << (mapped ? "" : "none ")
                          << got.x0 << "," << got.y0 << " " << got.x1 << "," << got.y1;
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, SegmentMappingTest,
    testing::Values(MappingCase{"Unit", {0, 0, 1, 1}, {0, 0, 1, 1}},
                    MappingCase{"Preview", {0, 0, 630, 448}, {0, 0, 630, 448}},
                    MappingCase{"A3Sheet", {0, -296.0f, 420, 0}, {0, 0, 630, 448}},
                    MappingCase{"Zoomed", {150, -183.7f, 255.001f, -110}, {0, 0, 630, 448}},
                    MappingCase{"Flipped", {10, 5, -3, -7}, {0, 0, 630, 448}},
                    MappingCase{"OffsetViewport", {0, 0, 1, 1}, {17, 9, 301, 200}},
                    MappingCase{
                        "FarAndFine", {1e6f, 1e6f, 1e6f + 0.25f, 1e6f + 0.2f}, {0, 0, 630, 448}}),
    [](const auto& info) { return std::string(info.param.name); });

// The line rule pixel by pixel: at step i along the major axis the minor coordinate moves by
// floor(i m / n + 1/2), in exact integers, and only pixels within the clip are set.
void referenceLine(std::vector<std::uint32_t>& image, int stride, const PixelBox& clip,
                   const PixelEnds& e, std::uint32_t argb) {
    const long long dx = e.x1 - e.x0, dy = e.y1 - e.y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long m = xMajor ? std::llabs(dy) : std::llabs(dx);
    const long long sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    for (long long i = 0; i <= n; ++i) {
        const long long k = n == 0 ? 0 : (2 * i * m + n) / (2 * n);
        const long long x = e.x0 + (xMajor ? sa * i : sb * k);
        const long long y = e.y0 + (xMajor ? sb * k : sa * i);
        if (clip.contains(x, y)) image[y * stride + x] = argb;
    }
}

constexpr int W = 96, H = 64;

// Draws the lines both ways over the same picture, width x height, and counts the pixels
// that differ.
int differingPixels(const std::vector<PixelEnds>& lines, const PixelBox& clip, int width = W,
                    int height = H) {
    const std::size_t size = std::size_t(width) * height;
    std::vector<std::uint32_t> got(size, 0), want(size, 0);
    std::uint32_t colour = 1;
    for (const PixelEnds& e : lines) {
        plotLine(got.data(), width, clip, e, colour);
        referenceLine(want, width, clip, e, colour);
        colour = colour * 1103515245u + 12345u; // every line its own value
    }
    int differing = 0;
    for (std::size_t i = 0; i < size; ++i) differing += got[i] != want[i];
    return differing;
}

struct PlotCase {
    const char* name;
    PixelEnds line;
};

class PlotLineTest : public testing::TestWithParam<PlotCase> {};

// Each line whole, cut by a clip inside the image, and cut to nothing but one edge.
TEST_P(PlotLineTest, PixelsFollowTheLineRuleWholeAndCut) {
    const PixelEnds& e = GetParam().line;
    for (const PixelBox& clip : {PixelBox{0, 0, W - 1, H - 1}, PixelBox{9, 7, 40, 30},
                                 PixelBox{20, 0, 20, H - 1}, PixelBox{0, 12, W - 1, 12}}) {
        SCOPED_TRACE(testing::Message() << "clip " << clip.left << "," << clip.top << " "
                                        << clip.right << "," << clip.bottom);
        EXPECT_EQ(differingPixels({e}, clip), 0);
        // The same line drawn the other way round sets the same pixels.
        EXPECT_EQ(differingPixels({{e.x1, e.y1, e.x0, e.y0}}, clip), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, PlotLineTest,
                         testing::Values(PlotCase{"OnePixel", {10, 10, 10, 10}},
                                         PlotCase{"Across", {2, 12, 90, 12}},
                                         PlotCase{"Down", {20, 1, 20, 60}},
                                         PlotCase{"Diagonal", {5, 5, 55, 55}},
                                         PlotCase{"SevenSteps", {12, 10, 19, 13}},
                                         PlotCase{"EightSteps", {12, 10, 20, 13}},
                                         PlotCase{"NineSteps", {12, 10, 21, 13}},
                                         PlotCase{"EightStepsSteep", {30, 20, 27, 12}},
                                         PlotCase{"ElevenSteps", {12, 10, 23, 17}},
                                         PlotCase{"TwelveSteps", {12, 10, 24, 17}},
                                         PlotCase{"ElevenStepsSteep", {40, 30, 35, 19}},
                                         PlotCase{"ElevenStepsBackward", {40, 30, 29, 25}},
                                         PlotCase{"HalfwayMinorSteps", {0, 0, 9, 3}},
                                         PlotCase{"FromFarOutside", {-4000, -2000, 4000, 2100}},
                                         PlotCase{"WhollyOutside", {-50, -50, -10, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Random pieces of every length, most of them a few pixels as a line type's dashes are, many
// crossing the clip, drawn over each other so that the order counts too.
TEST(PlotLineTest, RandomPiecesOverEachOtherMatchTheRule) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> x(-20, W + 20), y(-20, H + 20), len(0, 12), sign(0, 1);
    for (int round = 0; round < 200; ++round) {
        std::vector<PixelEnds> lines;
        for (int i = 0; i < 100; ++i) {
            const int x0 = x(rng), y0 = y(rng);
            const bool longOne = i % 10 == 0;
            const int dx = longOne ? x(rng) - x0 : (sign(rng) ? 1 : -1) * len(rng);
            const int dy = longOne ? y(rng) - y0 : (sign(rng) ? 1 : -1) * len(rng);
            lines.push_back({x0, y0, x0 + dx, y0 + dy});
        }
        const PixelBox clip = round % 2 ? PixelBox{0, 0, W - 1, H - 1} : PixelBox{5, 3, 70, 50};
        ASSERT_EQ(differingPixels(lines, clip), 0) << "round " << round;
    }
}

// Short pieces whose offsets along a row this wide no longer fit in 16 bits, in every
// direction, against the rule.
TEST(PlotLineTest, ShortPiecesInRowsWiderThanSixteenBitsMatchTheRule) {
    constexpr int Wide = 40000, Rows = 24;
    std::vector<PixelEnds> lines;
    for (int dx = -11; dx <= 11; ++dx)
        for (int dy = -11; dy <= 11; ++dy)
            lines.push_back({Wide - 20, 12, Wide - 20 + dx, 12 + dy});
    EXPECT_EQ(differingPixels(lines, {0, 0, Wide - 1, Rows - 1}, Wide, Rows), 0);
}

} // namespace
} // namespace kestrel
