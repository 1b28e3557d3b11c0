// Elevation drawings on group 8 pushed through the depth ranges their texts give.
#include "model/elevation_extrusion.h"

#include "model_fixture.h"

namespace kestrel::test {
namespace {

// Elevation origins of every case, and the scale the depth texts are read with.
constexpr float LeftOriginX = 200, RightOriginX = 500, OriginY = 50;
constexpr float Scale = 100;

constexpr int Layer8_0 = 128, Layer8_1 = 129, Layer8_3 = 131;
constexpr int Layer8_8 = 136, Layer8_9 = 137, Layer8_E = 142, Layer8_F = 143;

// A left-side line at model Y and Z pushed along X from depth a to depth b.
std::vector<Seg> pushedAlongX(float y1, float z1, float y2, float z2, float a, float b, int type) {
    return {{a, y1, z1, a, y2, z2, type},
            {a, y1, z1, b, y1, z1, type},
            {a, y2, z2, b, y2, z2, type},
            {b, y1, z1, b, y2, z2, type}};
}

// A right-side line at model X and Z pushed along Y from depth c to depth d.
std::vector<Seg> pushedAlongY(float x1, float z1, float x2, float z2, float c, float d, int type) {
    return {{x1, c, z1, x2, c, z2, type},
            {x1, c, z1, x1, d, z1, type},
            {x2, c, z2, x2, d, z2, type},
            {x1, d, z1, x2, d, z2, type}};
}

std::vector<Seg> concat(std::vector<Seg> a, const std::vector<Seg>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// From (230, 60) to (170, 90) on 8-0: model Y -30 to 30, Z 10 to 40.
const LineSpec LeftLine{230, 60, 170, 90, Layer8_0, /*pen=*/1, /*lineType=*/3};
const std::vector<Seg> LeftLine0To30 = pushedAlongX(-30, 10, 30, 40, 0, 30, 3);
// From (520, 50) to (540, 80) on 8-8: model X 20 to 40, Z 0 to 30.
const LineSpec RightLine{520, 50, 540, 80, Layer8_8, /*pen=*/7, /*lineType=*/4};
const std::vector<Seg> RightLine10To30 = pushedAlongY(20, 0, 40, 30, 10, 30, 4);

struct ExtrusionCase {
    const char* name;
    std::vector<LineSpec> lines;
    std::vector<TextSpec> texts;
    std::vector<Seg> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ExtrusionCase& c, std::ostream* os) {
    *os << c.name;
}

class ElevationExtrusion : public testing::TestWithParam<ExtrusionCase> {};

TEST_P(ElevationExtrusion, PushesTheLayersThroughTheirRanges) {
    const ExtrusionCase& c = GetParam();
    auto ws = freshWorkspace();
    ws->model.LeftOriginX = LeftOriginX;
    ws->model.RightOriginX = RightOriginX;
    ws->model.OriginY = OriginY;
    compose(ws->drawing, c.lines, c.texts);
    RITUMENPUSH(ws->model, ws->drawing, Scale);
    expectSegments(ws->model, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ElevationExtrusion,
    testing::Values(
        ExtrusionCase{"VerticalLineOnLayer8_3",
                      {{LeftOriginX + 10, OriginY, LeftOriginX + 10, OriginY + 20, Layer8_3}},
                      {{Layer8_3, "0+3000"}},
                      {{0, -10, 0, 0, -10, 20, 1},
                       {0, -10, 0, 30, -10, 0, 1},
                       {0, -10, 20, 30, -10, 20, 1},
                       {30, -10, 0, 30, -10, 20, 1}}},
        ExtrusionCase{"StartPlusExtent", {LeftLine}, {{Layer8_0, "0+3000"}}, LeftLine0To30},
        ExtrusionCase{
            "LeadingPlusIsTheSeparator", {LeftLine}, {{Layer8_0, "+3000"}}, LeftLine0To30},
        ExtrusionCase{"EndIsStartPlusExtent",
                      {LeftLine},
                      {{Layer8_0, "1000+2000"}},
                      pushedAlongX(-30, 10, 30, 40, 10, 30, 3)},
        ExtrusionCase{"NothingAfterThePlusGivesAZeroDepth",
                      {LeftLine},
                      {{Layer8_0, "500+"}},
                      pushedAlongX(-30, 10, 30, 40, 5, 5, 3)},
        // The 8-1 line comes first in the table, yet layers are pushed in code order.
        ExtrusionCase{"NextLayerTakesTheRangeOver",
                      {{200, 50, 200, 80, Layer8_1}, LeftLine},
                      {{Layer8_0, "0+3000"}},
                      concat(LeftLine0To30, pushedAlongX(0, 0, 0, 30, 0, 30, 1))},
        ExtrusionCase{"TextWithoutPlusSwitchesOff",
                      {LeftLine, {200, 50, 200, 80, Layer8_1}},
                      {{Layer8_0, "0+3000"}, {Layer8_0, "1200"}},
                      {}},
        ExtrusionCase{"TextWithoutPlusOnALaterLayer",
                      {LeftLine, {200, 50, 200, 80, Layer8_1}},
                      {{Layer8_0, "0+3000"}, {Layer8_1, "1200"}},
                      LeftLine0To30},
        ExtrusionCase{"DepthTextOnAnotherLayerDoesNothing", {LeftLine}, {{144, "0+3000"}}, {}},
        ExtrusionCase{"RightSideLine", {RightLine}, {{Layer8_8, "1000+2000"}}, RightLine10To30},
        ExtrusionCase{"RightHalfStartsSwitchedOff",
                      {LeftLine, {500, 50, 500, 60, Layer8_8}, {500, 50, 500, 60, Layer8_9}},
                      {{Layer8_0, "0+3000"}},
                      LeftLine0To30},
        ExtrusionCase{
            "RightHalfKeepsItsOwnRange",
            {LeftLine, RightLine, {500, 50, 500, 60, Layer8_9}},
            {{Layer8_0, "0+3000"}, {Layer8_8, "1000+2000"}},
            concat(concat(LeftLine0To30, RightLine10To30), pushedAlongY(0, 0, 0, 10, 10, 30, 1))},
        ExtrusionCase{"Layer8_FIsIgnored",
                      {{600, 50, 600, 60, Layer8_E}, {700, 50, 700, 60, Layer8_F}},
                      {{Layer8_E, "0+1000"}, {Layer8_F, "500+500"}},
                      pushedAlongY(100, 0, 100, 10, 0, 10, 1)}),
    [](const testing::TestParamInfo<ExtrusionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
