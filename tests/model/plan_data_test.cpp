// Plan layers becoming outlines and walls at the heights their texts give.
#include "model/plan_data.h"

#include "model_fixture.h"

namespace kestrel::test {
namespace {

// Lines and points are in drawing coordinates, the expected segments in model coordinates with the
// origin point already subtracted. The order of texts and points matters, since the last one that
// applies wins.
struct PlanCase {
    const char* name;
    std::vector<LineSpec> lines;
    std::vector<TextSpec> texts;
    std::vector<PointSpec> points;
    std::vector<Seg> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

// Origin point at (10, 20) on layer 0-0; the line from (110, 20) to (110, 70) on layer 0-0
// is (100, 0)-(100, 50) in the model. Every case reads its texts with a scale of 100.
const PointSpec Origin{10, 20, 0};
// Line type 5 differs from the default 1, so a segment that loses its source line's type is
// noticed.
const LineSpec WallLine{110, 20, 110, 70, /*layer=*/0, /*pen=*/1, /*lineType=*/5};

// The order is part of the expectation, because expectSegments compares slot by slot: bottom edge,
// top edge, then the uprights at the first and second end. With equal bottom and top there are
// still four segments, the uprights having no length.
std::vector<Seg> wallOf(float px1, float py1, float px2, float py2, float bottom, float top,
                        int type) {
    return {{px1, py1, bottom, px2, py2, bottom, type},
            {px1, py1, top, px2, py2, top, type},
            {px1, py1, bottom, px1, py1, top, type},
            {px2, py2, bottom, px2, py2, top, type}};
}

// The first list is taken by value, so the caller's copy stays as it was.
std::vector<Seg> concat(std::vector<Seg> a, const std::vector<Seg>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PlanData : public testing::TestWithParam<PlanCase> {};

// The workspace starts with five slots taken by earlier drawings. The built segments must follow
// them, and expectSegments also checks that those five are unchanged.
TEST_P(PlanData, BuildsTheLayersAtTheirHeights) {
    const PlanCase& c = GetParam();
    auto ws = freshWorkspace();
    compose(ws->drawing, c.lines, c.texts, c.points);
    // The scale divides the heights in the texts: 3000 becomes 30, and 0+2400 becomes a bottom of
    // 0 and a top of 24.
    SUIHEIMENDATA(ws->model, ws->drawing, /*originLayer=*/0, /*scale=*/100);
    expectSegments(ws->model, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanData,
    testing::Values(
        PlanCase{
            "SingleHeight", {WallLine}, {{0, "3000"}}, {Origin}, {{100, 0, 30, 100, 50, 30, 5}}},
        PlanCase{"BottomPlusExtentMakesAWall",
                 {WallLine},
                 {{0, "0+2400"}},
                 {Origin},
                 wallOf(100, 0, 100, 50, 0, 24, 5)},
        PlanCase{"LeadingPlusIsASign",
                 {WallLine},
                 {{0, "+2400"}},
                 {Origin},
                 {{100, 0, 24, 100, 50, 24, 5}}},
        PlanCase{"NothingAfterThePlusGivesAZeroHighWall",
                 {WallLine},
                 {{0, "900+"}},
                 {Origin},
                 wallOf(100, 0, 100, 50, 9, 9, 5)},
        PlanCase{"TopAtZeroGivesTheOutlineOnly",
                 {WallLine},
                 {{0, "500+-500"}},
                 {Origin},
                 {{100, 0, 5, 100, 50, 5, 5}}},
        PlanCase{"BottomAtMinusOneOrLessGivesNothing", {WallLine}, {{0, "-500"}}, {Origin}, {}},
        PlanCase{"BottomJustAboveMinusOneIsBuilt",
                 {WallLine},
                 {{0, "-50"}},
                 {Origin},
                 {{100, 0, -0.5f, 100, 50, -0.5f, 5}}},
        PlanCase{"TextWithoutANumberIsHeightZero",
                 {WallLine},
                 {{0, "\x8d\x82\x82\xb3"}},
                 {Origin},
                 {{100, 0, 0, 100, 50, 0, 5}}},
        PlanCase{"LastTextOnTheLayerDecides",
                 {WallLine},
                 {{0, "0+2400"}, {0, "1200"}},
                 {Origin},
                 {{100, 0, 12, 100, 50, 12, 5}}},
        // The layer-1 line comes first in the table, yet layers are built in code order.
        PlanCase{"LayerWithoutTextTakesThePreviousHeights",
                 {{10, 20, 60, 20, /*layer=*/1, 1, /*lineType=*/2}, WallLine},
                 {{0, "0+2400"}},
                 {Origin},
                 concat(wallOf(100, 0, 100, 50, 0, 24, 5), wallOf(0, 0, 50, 0, 0, 24, 2))},
        PlanCase{"LayerBeforeAnyTextGivesNothing",
                 {WallLine, {10, 20, 10, 30, /*layer=*/17}},
                 {{17, "3000"}},
                 {Origin},
                 {{0, 0, 30, 0, 10, 30, 1}}},
        PlanCase{"TextsAndLinesOffThePlanLayersAreIgnored",
                 {WallLine, {0, 0, 5, 5, /*layer=*/32}},
                 {{32, "3000"}},
                 {Origin},
                 {}},
        PlanCase{"LastOriginPointWins",
                 {WallLine},
                 {{0, "3000"}},
                 {{0, 0, 0}, Origin, {500, 500, 1}, {-300, 7, 32}},
                 {{100, 0, 30, 100, 50, 30, 5}}},
        PlanCase{"NoOriginPointGivesNothing",
                 {WallLine},
                 {{0, "3000"}},
                 {{10, 20, 1}, {10, 20, 32}},
                 {}},
        PlanCase{"OriginLeftOfMinusOneGivesNothing", {WallLine}, {{0, "3000"}}, {{-5, 20, 0}}, {}},
        // A point found at x = -1 is found, yet lies on the limit of a usable origin.
        PlanCase{"OriginAtMinusOneGivesNothing", {WallLine}, {{0, "3000"}}, {{-1, 20, 0}}, {}},
        PlanCase{"OriginJustRightOfMinusOneIsBuilt",
                 {WallLine},
                 {{0, "3000"}},
                 {{-0.5f, 20, 0}},
                 {{110.5f, 0, 30, 110.5f, 50, 30, 5}}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
