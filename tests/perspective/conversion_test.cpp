// The execute command: checks and messages, list handling, result layers, horizon, capacity.
#include "conversion_fixture.h"
#include "drawing/constants.h"

#include <functional>

namespace kestrel::test {
namespace {

namespace msg {
const std::string NoData = "JWCデータがありません";
const std::string OriginWrong = "原点を示す点が正しくありません（重複かも）";
const std::string OriginMissing = "原点を示す点がありません";
const std::string RightBoundary = "右側立面の境界線が正しくありません（重複かも）";
const std::string LeftBoundary = "左側立面の境界線が正しくありません（重複かも）";
const std::string Paper = "用紙の設定が正しくありません";
const std::string Nothing = "変換するデータがありません";
const std::string TooMany = "線の数が多すぎます";
} // namespace msg

constexpr std::uint8_t Boundary = 3; // pen of a boundary line

struct FailureCase {
    const char* name;
    std::function<JwcComposer()> drawing;
    std::vector<std::string> messages;
    bool resultRedrawn;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ConductorFailureTest : public ConversionTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConductorFailureTest, ShowsItsMessageAndAddsNoLine) {
    add(GetParam().drawing());
    run();
    EXPECT_EQ(messageTexts(), GetParam().messages);
    EXPECT_EQ(ws->model.PerspLineCount, 0);
    EXPECT_EQ(ws->view.ResultShown, GetParam().resultRedrawn ? 1 : 0);
}

const FailureCase failureCases[] = {
    {"oneLine", [] { return planDrawing(1); }, {msg::NoData}, false},
    {"twoRightOrigins",
     [] { return planDrawing(3).point(310, 50, RightOriginCode); },
     {msg::OriginWrong},
     false},
    {"twoLeftOrigins",
     [] { return planDrawing(3).point(110, 50, LeftOriginCode); },
     {msg::OriginWrong},
     false},
    {"originsAtDifferentHeights",
     [] { return planOnly(3).point(300, 50, RightOriginCode).point(100, 60, LeftOriginCode); },
     {msg::OriginWrong},
     false},
    // The missing left origin's stand-in y = 0 must not let a right origin on y = 0 through.
    {"leftMissingRightOnZero",
     [] { return planOnly(3).point(300, 0, RightOriginCode); },
     {msg::OriginWrong},
     false},
    {"leftMissingRightAbove",
     [] { return planOnly(3).point(300, 50, RightOriginCode); },
     {msg::OriginWrong},
     false},
    {"rightMissingLeftOnZero",
     [] { return planOnly(3).point(100, 0, LeftOriginCode); },
     {msg::OriginMissing},
     false},
    {"rightMissingLeftAbove",
     [] { return planOnly(3).point(100, 50, LeftOriginCode); },
     {msg::OriginWrong},
     false},
    // An origin at x = -1 reads as no origin, like every -1 in the reference values.
    {"rightOriginAtMinusOne",
     [] { return planOnly(3).point(-1, 50, RightOriginCode).point(100, 50, LeftOriginCode); },
     {msg::OriginMissing},
     false},
    {"leftOriginAtMinusOne",
     [] { return planOnly(3).point(300, 50, RightOriginCode).point(-1, 50, LeftOriginCode); },
     {msg::OriginWrong},
     false},
    {"noElevationOrigins",
     [] { return planOnly(3).point(5, 5, 0x50); },
     {msg::OriginMissing},
     false},
    // Boundary failures: plan still built and the result redrawn, but nothing projected.
    {"rightBoundaryTwice",
     [] {
         return planDrawing(3)
             .line(300, 50, 300, 90, 1, Boundary, RightOriginCode)
             .line(320, 50, 320, 90, 1, Boundary, RightOriginCode);
     },
     {msg::RightBoundary},
     true},
    {"leftBoundaryHorizontal",
     [] { return planDrawing(3).line(100, 50, 140, 50, 1, Boundary, LeftOriginCode); },
     {msg::LeftBoundary},
     true},
    {"boundaryFailureWithoutPlan",
     [] {
         return withOrigins(planOnly(0, nullptr))
             .line(300, 50, 300, 90, 1, Boundary, RightOriginCode)
             .line(320, 50, 320, 90, 1, Boundary, RightOriginCode);
     },
     {msg::RightBoundary, msg::Nothing},
     false},
    {"paperCodeSeven", [] { return planDrawing(3).paperCode(7); }, {msg::Paper}, false},
    {"sheetWidthZero", [] { return planDrawing(3).field(32, "0"); }, {msg::Paper}, false},
    {"groupScaleZero",
     [] { return planDrawing(3).variant(1).groupScale(0, 0); },
     {msg::Paper},
     false},
    {"noModelSegment", [] { return withOrigins(planOnly(3, nullptr)); }, {msg::Nothing}, false},
    {"tooManySegments", [] { return withOrigins(planOnly(5001, "0+100")); }, {msg::TooMany}, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConductorFailureTest, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversionTest, ConvertedDrawingIsShownAsResult) {
    add(planDrawing(3));
    ws->view.ZoomState = ZoomStep::Stretching;
    run();
    EXPECT_TRUE(form.messages.empty());
    EXPECT_EQ(ws->model.PerspLineCount, 3);
    EXPECT_EQ(ws->view.ResultShown, 1);
    EXPECT_EQ(ws->view.ZoomState, ZoomStep::Idle);
}

TEST_F(ConversionTest, EmptyListDoesNothing) {
    ws->model.PerspLineCount = 7;
    run();
    EXPECT_EQ(ws->model.PerspLineCount, 7);
}

// First 100 segments, the second fails, the third 50: the failure leaves no gap.
TEST_F(ConversionTest, FailedDrawingInTheMiddleOfTheList) {
    view("0", "0", "10000", "1600");
    add(planDrawing(100));
    add(planOnly(3).point(300, 50, RightOriginCode).point(100, 70, LeftOriginCode));
    add(planDrawing(50, /*groundY=*/80));
    run();
    EXPECT_EQ(messageTexts(), std::vector<std::string>{msg::OriginWrong});
    ASSERT_EQ(ws->model.PerspLineCount, 150);
    for (int i = 0; i < 150; ++i) {
        EXPECT_EQ(result(i).layer, i < 100 ? 1 : 3) << i;
        EXPECT_EQ(result(i).pen, 2) << i;
        EXPECT_EQ(result(i).lineType, 1) << i;
    }
    // The third drawing's first line, model (0, 10, 10)-(0, 20, 10), on its own ground line.
    EXPECT_FLOAT_EQ(result(100).x1, 300);
    EXPECT_FLOAT_EQ(result(100).y1, (10 - 1600) * (10000.0f / 10010) + 1600 + 80);
    EXPECT_FLOAT_EQ(result(100).y2, (10 - 1600) * (10000.0f / 10020) + 1600 + 80);
    // The first drawing's last line, model (99, 10, 10)-(99, 20, 10).
    EXPECT_FLOAT_EQ(result(99).x1, 99 * (10000.0f / 10010) + 300);
}

TEST_F(ConversionTest, RejectedDrawingIsNotConvertedWhateverTheCountersHold) {
    add(planDrawing(3));
    add(planDrawing(3).identification("not a drawing"));
    add(planDrawing(4).field(2, "10001")); // claims more lines than the tables hold
    add(planDrawing(5));
    std::filesystem::remove(ws->FileList[3][0]); // gone since it was registered
    run();
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{msg::NoData, msg::NoData, msg::NoData}));
    EXPECT_EQ(ws->model.PerspLineCount, 3);
}

TEST_F(ConversionTest, HorizonOnlyForTheFirstDrawing) {
    form.check1 = true;
    add(planDrawing(2, /*groundY=*/50));
    add(planDrawing(3, /*groundY=*/80));
    add(planDrawing(4, /*groundY=*/120));
    run();
    ASSERT_EQ(ws->model.PerspLineCount, 2 + 1 + 3 + 4);
    int horizons = 0;
    for (int i = 0; i < ws->model.PerspLineCount; ++i) horizons += result(i).pen == 3;
    EXPECT_EQ(horizons, 1);
    // Right after the first drawing's lines, across the sheet at the eye height.
    const LineRecord& h = result(2);
    EXPECT_EQ(h.pen, 3);
    EXPECT_EQ(h.layer, 0);
    EXPECT_EQ(h.lineType, 1);
    EXPECT_FLOAT_EQ(h.x1, 0);
    EXPECT_FLOAT_EQ(h.x2, 420);
    EXPECT_FLOAT_EQ(h.y1, 50 + 1600);
    EXPECT_FLOAT_EQ(h.y2, 50 + 1600);
    EXPECT_EQ(result(3).layer, 2);
}

TEST_F(ConversionTest, HorizonWithoutCheckBoxIsNotDrawn) {
    add(planDrawing(2));
    run();
    EXPECT_EQ(ws->model.PerspLineCount, 2);
    EXPECT_EQ(result(0).pen, 2);
    EXPECT_EQ(result(1).pen, 2);
}

// Eye 100 in front of the picture plane: the middle line, 500 behind the building's corner,
// lies behind the eye and is left out without leaving a gap.
TEST_F(ConversionTest, LinesBehindTheEyeLeaveNoGap) {
    view("0", "0", "100", "0");
    form.check1 = true;
    JwcComposer c = withOrigins(planOnly(0, "0"));
    c.line(0, 10, 50, 10, 1, 1, PlanLayer)
        .line(0, -500, 50, -500, 1, 1, PlanLayer)
        .line(0, 20, 50, 20, 1, 1, PlanLayer);
    add(c);
    run();
    ASSERT_EQ(ws->model.PerspLineCount, 3);
    EXPECT_FLOAT_EQ(result(0).x2, 300 + 50 * (100.0f / 110));
    EXPECT_FLOAT_EQ(result(0).y2, 50);
    EXPECT_FLOAT_EQ(result(1).x2, 300 + 50 * (100.0f / 120));
    EXPECT_EQ(result(1).pen, 2);
    EXPECT_EQ(result(2).pen, 3); // the horizon follows at once
}

TEST_F(ConversionTest, ClampedBoxesStayRewritten) {
    view("-5", "-10", "0", "-1");
    add(planDrawing(2));
    run();
    EXPECT_EQ(form.text(Control::EDIT1), "0");
    EXPECT_EQ(form.text(Control::EDIT2), "0");
    EXPECT_EQ(form.text(Control::EDIT3), "1");
    EXPECT_EQ(form.text(Control::EDIT4), "0");
}

// 5,000 walls give 20,000 segments; with the horizon line they fill every slot.
TEST_F(ConversionTest, RunFillsEverySlotAndTheNextDrawingIsRefused) {
    form.check1 = true;
    add(withOrigins(planOnly(5000, "0+100")));
    add(planDrawing(2));
    add(planDrawing(3));
    run();
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{msg::TooMany, msg::TooMany}));
    ASSERT_EQ(ws->model.PerspLineCount, 20001);
    EXPECT_EQ(result(20000).pen, 3);
    EXPECT_EQ(result(19999).layer, 1);
}

// 20,001 segments fit exactly, but then the horizon line has no slot left.
struct SlotCase {
    bool horizon;
    int count;
    std::vector<std::string> messages;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << (c.horizon ? "horizon" : "none");
}

class LastSlotTest : public ConversionTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(LastSlotTest, HorizonCountsAgainstTheCapacity) {
    form.check1 = GetParam().horizon;
    JwcComposer c = withOrigins(planOnly(5000, "0+100"));
    c.text(0, 0, 10, 0, "5", 1, 1).line(0, 0, 1, 1, 1, 1, 1); // one more segment on layer 0-1
    add(c);
    run();
    EXPECT_EQ(messageTexts(), GetParam().messages);
    EXPECT_EQ(ws->model.PerspLineCount, GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastSlotTest,
                         ::testing::Values(SlotCase{false, 20001, {}},
                                           SlotCase{true, 0, {msg::TooMany}}),
                         [](const auto& info) {
                             return std::string(info.param.horizon ? "withHorizon" : "without");
                         });

TEST_F(ConversionTest, PairAngleTextRules) {
    JwcComposer c = planDrawing(2);
    c.text(0, 0, 1, 0, "30", 1, 40).text(0, 0, 1, 0, "-20", 1, 40); // pair 0: the last wins
    c.text(0, 0, 1, 0, "15", 1, 32);                                // left side: no angle
    c.text(0, 0, 1, 0, "180", 1, 57);                               // pair 9
    c.text(0, 0, 1, 0, "-180", 1, 58);                              // pair 10
    c.text(0, 0, 1, 0, " 45abc", 1, 59);                            // pair 11
    c.text(0, 0, 1, 0, "190", 1, 127);                              // pair 47
    c.text(0, 0, 1, 0, "-200", 1, 126);                             // pair 46
    c.text(0, 0, 1, 0, "25", 1, 8);                                 // layer 0-8: no pair
    add(c);
    ws->model.PairAngleTable[1] = 1; // left over from an earlier drawing
    run();
    const auto& a = ws->model.PairAngleTable;
    EXPECT_FLOAT_EQ(a[0], -20 * PI / 180);
    EXPECT_FLOAT_EQ(a[1], 0);
    EXPECT_FLOAT_EQ(a[9], PI);
    EXPECT_FLOAT_EQ(a[10], -PI);
    EXPECT_FLOAT_EQ(a[11], 45 * PI / 180);
    EXPECT_FLOAT_EQ(a[46], 0);
    EXPECT_FLOAT_EQ(a[47], 0);
}

// An origin point at x = -1 leaves the origin at -1, so the next point on its layer is taken
// as the first one rather than as a second.
TEST_F(ConversionTest, OriginAfterOneAtMinusOneIsNoDuplicate) {
    add(planOnly(3)
            .point(-1, 70, RightOriginCode)
            .point(-1, 70, LeftOriginCode)
            .point(300, 50, RightOriginCode)
            .point(100, 50, LeftOriginCode));
    run();
    EXPECT_TRUE(form.messages.empty());
    EXPECT_EQ(ws->model.RightOriginX, 300);
    EXPECT_EQ(ws->model.LeftOriginX, 100);
    EXPECT_EQ(ws->model.OriginY, 50);
    EXPECT_EQ(ws->model.PerspLineCount, 3);
}

// Fewer than two points: the origins are not looked for and stay -1.
TEST_F(ConversionTest, SinglePointSkipsTheOriginCheck) {
    view("0", "0", "10000", "1600");
    add(planOnly(2));
    run();
    EXPECT_TRUE(form.messages.empty());
    EXPECT_EQ(ws->model.RightOriginX, -1);
    EXPECT_EQ(ws->model.OriginY, -1);
    ASSERT_EQ(ws->model.PerspLineCount, 2);
    EXPECT_FLOAT_EQ(result(0).x1, -1);
}

} // namespace
} // namespace kestrel::test
