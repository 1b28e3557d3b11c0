// Segments whose ends are infinite or not a number never reach the perspective, and the user is
// told how many were left out.
#include "conversion_fixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

struct NonFiniteCase {
    const char* name;
    std::vector<std::array<float, 4>> badLines; // added on the plan layer after the good ones
    int goodLines;
    std::vector<std::string> messages;
    int resultLines;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) {
    *os << c.name;
}

class NonFiniteSegments : public ConversionTest,
                          public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteSegments, AreLeftOutWithOneMessage) {
    const NonFiniteCase& c = GetParam();
    JwcComposer drawing = planDrawing(c.goodLines);
    for (const auto& l : c.badLines) drawing.line(l[0], l[1], l[2], l[3], 1, 1, PlanLayer);
    add(drawing);
    run();
    EXPECT_EQ(messageTexts(), c.messages);
    ASSERT_EQ(ws->model.PerspLineCount, c.resultLines);
    for (int i = 0; i < c.resultLines; ++i) {
        const LineRecord& r = result(i);
        EXPECT_TRUE(std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) &&
                    std::isfinite(r.y2))
            << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteSegments,
    ::testing::Values(
        NonFiniteCase{"none", {}, 3, {}, 3},
        NonFiniteCase{
            "oneNaN", {{NaN, 10, 5, 20}}, 3, {"座標が無限大か数でない線分を1本除きました"}, 3},
        NonFiniteCase{"infinitiesBothSigns",
                      {{Inf, 10, 5, 20}, {4, -Inf, 4, 20}, {4, 10, 4, NaN}},
                      3,
                      {"座標が無限大か数でない線分を3本除きました"},
                      3},
        // Finite in the drawing, but too large to project into a float.
        NonFiniteCase{"overflowsWhenProjected",
                      {{3e38f, 10, -3e38f, 20}},
                      2,
                      {"座標が無限大か数でない線分を1本除きました"},
                      2},
        NonFiniteCase{"nothingLeft",
                      {{NaN, 10, NaN, 20}, {Inf, 10, Inf, 20}},
                      0,
                      {"変換するデータがありません"},
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
