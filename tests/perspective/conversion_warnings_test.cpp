// Warnings for the mistakes that used to pass in silence, each on a drawing that has it.
#include "conversion_fixture.h"
#include "platform/text_encoding.h"

#include <functional>

namespace kestrel::test {
namespace {

// Checks the warnings a run collects, which are kept apart from its error messages. Each case
// starts from a drawing that is sound, or sound but for its missing plan, and adds one mistake or
// one bad box value. The test registers it, fills the boxes, runs, and compares the whole warning
// list, so an extra warning fails as surely as a missing one. The unaltered sound drawing is
// itself a case and must give none.
constexpr std::uint8_t Boundary = 3;

// Everything used once and drawn right: a plan wall, pair 2-0/2-8, an extrusion on 8-0.
JwcComposer soundDrawing() {
    JwcComposer c = withOrigins(JwcComposer());
    // Each side's boundary is a single vertical line starting at that side's origin point, (300,
    // 50) or (100, 50). Anything added here reaches every case built on this drawing and must not
    // cause a warning of its own.
    c.point(0, 0, PlanLayer)
        .text(0, 0, 10, 0, "0+3000", 1, PlanLayer)
        .line(0, 0, 40, 0, 1, 1, PlanLayer)
        .line(40, 0, 40, 30, 1, 1, PlanLayer)
        .line(300, 50, 300, 90, 1, Boundary, RightOriginCode)
        .line(300, 90, 340, 90, 1, 1, RightOriginCode)
        .line(100, 50, 100, 90, 1, Boundary, LeftOriginCode)
        .line(60, 90, 100, 90, 1, 1, LeftOriginCode)
        .text(60, 40, 70, 40, "-1200+1200", 1, 0x80)
        .line(60, 50, 60, 70, 1, 1, 0x80);
    return c;
}

// The sound drawing without its plan, so that plan cases start from nothing.
JwcComposer withoutPlan() {
    JwcComposer c = withOrigins(JwcComposer());
    // Both boundaries stay because a boundary on one side only would add its own warning to the
    // plan cases.
    c.line(300, 50, 300, 90, 1, Boundary, RightOriginCode)
        .line(100, 50, 100, 90, 1, Boundary, LeftOriginCode);
    return c;
}

struct WarningCase {
    const char* name;
    std::function<JwcComposer()> drawing;
    std::vector<std::string> warnings;
    // Cases that leave out the boxes get these in-range values, so no box warning joins the
    // expected list. A case that sets the distance must repeat the angle before it.
    const char* angle = "60";
    const char* distance = "0";
};

void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

class WarningTest : public ConversionTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, NamesTheMistakeOnceTheRunIsOver) {
    add(GetParam().drawing());
    view(GetParam().angle, GetParam().distance, "10000", "1600");
    run();
    EXPECT_EQ(form.warnings, GetParam().warnings);
    // The end of the warnings is signalled once per run, even when the list is empty.
    EXPECT_EQ(form.warningsDoneCalls, 1);
}

const WarningCase warningCases[] = {
    {"soundDrawing", soundDrawing, {}},
    {"planWithoutOriginPoint",
     [] { return withoutPlan().text(0, 0, 1, 0, "3000", 1, 0).line(0, 0, 9, 0, 1, 1, 0); },
     {"平面（0-0〜1-F）に線が 1 本ありますが、0-0 に原点の点がないため変換されません"}},
    {"heightOnALaterLayer",
     [] {
         // The height stands on 0-1 and does not reach back to 0-0. The warning therefore counts
         // the two lines on 0-0 and not the third, on 0-1.
         return withoutPlan()
             .point(0, 0, 0)
             .line(0, 0, 9, 0, 1, 1, 0)
             .line(0, 0, 0, 9, 1, 1, 0)
             .text(0, 0, 1, 0, "3000", 1, 1)
             .line(0, 5, 9, 5, 1, 1, 1);
     },
     {"平面のレイヤ 0-0 に線が 2 本ありますが、このレイヤにもその前のレイヤにも高さの文字が"
      "ないため変換されません"}},
    {"heightWithoutNumber",
     [] {
         // The drawing holds the text in Shift-JIS, while the expected warning quotes it in UTF-8.
         return withoutPlan()
             .point(0, 0, 0)
             .line(0, 0, 9, 0, 1, 1, 0)
             .text(0, 0, 1, 0, utf8ToSjis("高さ三千"), 1, 0);
     },
     {"レイヤ 0-0 の高さの文字「高さ三千」に数字が見つかりません（0 として読まれます）"}},
    {"wallWithoutExtent",
     [] {
         // A digit before the plus is not enough: with nothing after it, the text still counts as
         // having no number.
         return withoutPlan().point(0, 0, 0).line(0, 0, 9, 0, 1, 1, 0).text(0, 0, 1, 0, "0+", 1, 0);
     },
     {"レイヤ 0-0 の高さの文字「0+」に数字が見つかりません（0 として読まれます）"}},
    {"boundaryOnOneLayerOnly",
     [] {
         // 0x29 is the right layer 2-9, and its left partner lies 8 lower at 0x21, shown as 2-1.
         return soundDrawing()
             .line(400, 50, 400, 90, 1, Boundary, 0x29)
             .line(400, 90, 440, 90, 1, 1, 0x29);
     },
     {"組 2-1/2-9 の境界線（ペン3の線）が 2-9 にしかないため、この組は変換されません（2-1 "
      "にも1本引いてください）"}},
    {"pairWithoutBoundary",
     [] {
         // One pen 1 line on each side: the warning adds up both layers and reports 2.
         return soundDrawing().line(10, 50, 10, 90, 1, 1, 0x22).line(10, 90, 40, 90, 1, 1, 0x2A);
     },
     {"組 2-2/2-A に線が 2 本ありますが、境界線（ペン3の線）がないため変換されません"}},
    {"extrusionWithoutDepth",
     [] { return soundDrawing().line(500, 50, 500, 70, 1, 1, 0x88); },
     {"押し出しのレイヤ 8-8 に線 1 本ありますが、奥行きの文字（始め+長さ）がないため押し出され"
      "ません"}},
    {"depthWithoutPlus",
     [] { return soundDrawing().text(0, 0, 1, 0, "1200", 1, 0x81).line(5, 5, 5, 9, 1, 1, 0x81); },
     {"押し出しのレイヤ 8-1 の奥行きの文字「1200」に + がないため、線 1 本は押し出されません"}},
    {"angleAboveNinety", soundDrawing, {"角度「120」は範囲の外なので 90 を使いました"}, "120"},
    {"negativeDistance",
     soundDrawing,
     {"建物-画面の距離「-500」は範囲の外なので 0 を使いました"},
     "60",
     "-500"},
    {"angleWithoutNumber", soundDrawing, {"角度「abc」に数字がないため 0 を使いました"}, "abc"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WarningTest, ::testing::ValuesIn(warningCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Angle 120 and the line on 8-8 without a depth text give one warning each. Only their number is
// checked here, together with the absence of errors and some converted lines.
TEST_F(ConversionTest, TwoMistakesGiveTwoWarningsAndTheRestConverts) {
    add(soundDrawing().line(500, 50, 500, 70, 1, 1, 0x88));
    view("120", "0", "10000", "1600");
    run();
    EXPECT_EQ(form.warnings.size(), 2u);
    EXPECT_TRUE(form.messages.empty());
    EXPECT_GT(ws->model.PerspLineCount, 0);
}

} // namespace
} // namespace kestrel::test
