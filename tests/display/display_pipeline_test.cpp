// The redraw: view, layer states and their two passes, the result, the rejected-file messages.
#include "display/display_pipeline.h"
#include "platform/surface_recording.h"
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// Height of the view per unit of width: a 420 wide sheet is 298.38 high and the 518 fallback
// 368.0. It is close to, but not equal to, the pixel ratio 448 / 630 = 0.7111, so the expected
// heights must use this factor.
constexpr float Aspect = 0.710429f;

class PipelineTest : public ::testing::Test {
  protected:
    PipelineTest() : ws(makeWorkspace()) {
        DrawingTables& t = ws->drawing;
        t.HeaderLines[32] = "420";
        t.FileVariant = 1;
        // These are indexes of the last used slot, not counts, so -1 means an empty table and the
        // first pre-increment lands on slot 0.
        t.LineLast = t.ArcLast = t.TextLast = t.PointLast = -1;
    }
    // The high four bits of a code pick the group, the low four the layer. Column 0 of a group's
    // row is the state of the group itself, so layer n sits in column n + 1: 0x2B sets row 2,
    // columns 0 and 12. A second call for the same group overwrites the group state.
    void states(int code, int groupA, int groupB, int layerA, int layerB) {
        DrawingTables& t = ws->drawing;
        const int g = code / 16, n = code % 16;
        t.stateA[g][0] = groupA, t.stateB[g][0] = groupB;
        t.stateA[g][n + 1] = layerA, t.stateB[g][n + 1] = layerB;
    }
    // Lines are horizontal and 50 long; x is the only coordinate that differs, so tests recognise
    // a line in the output by its x1.
    void addLine(float x, int code, int pen = 1, int type = 1) {
        DrawingTables& t = ws->drawing;
        t.LineTable[++t.LineLast] = {
            x, 10, x + 50, 10, std::uint8_t(type), std::uint8_t(pen), std::uint8_t(code), {}};
    }
    // The defaults take the ordinary drawing path; variant -1 or overflow 1 leads to a message in
    // place of the drawing.
    void draw(std::int16_t variant = 1, float overflow = 0) {
        DISPGRAPH(*ws, s, variant, overflow);
    }
    std::unique_ptr<Workspace> ws;
    RecordingSurface s;
};

// One element of every kind on layer 2-B, whose states the case gives.
struct LayerCase {
    const char* name;
    int groupA, groupB, layerA, layerB;
    int shown; // 0 hidden, 1 greyed, 2 own colour
};

class LayerStateTest : public PipelineTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerStateTest, EveryKindFollowsItsGroupAndLayerStates) {
    const LayerCase& c = GetParam();
    const int code = 0x2B;
    states(code, c.groupA, c.groupB, c.layerA, c.layerB);
    DrawingTables& t = ws->drawing;
    addLine(0, code, /*pen=*/1);
    // Radius 0.1 at 1.5 pixels per unit is 0.15 pixels, so the arc renderer sets one point and no
    // chords. That keeps it apart from the line in the recorded segments.
    t.ArcTable[++t.ArcLast] = {200, 100, 0.1f, 10000, 0, 0, 0, 1, /*pen=*/2, code, {}};
    // A text record carries a style index instead of a pen, so the slot filled here must be the
    // style 3 named in the record below.
    t.TextStyleTable[3] = {/*attr1=*/4, 0, /*attr3=*/35, 0};
    t.TextTable[++t.TextLast] = {100, 50, 150, 50, 0, /*style=*/3, code, 0, 0};
    t.TextStrings[0] = "A";
    t.PointTable[++t.PointLast] = {30, 40, code, /*pen=*/5, {}};
    draw();
    if (c.shown == 0) {
        EXPECT_TRUE(s.segments().empty());
        EXPECT_TRUE(s.points().empty());
        EXPECT_TRUE(s.texts().empty());
        EXPECT_TRUE(s.dots().empty());
        return;
    }
    const bool grey = c.shown == 1;
    ASSERT_EQ(s.segments().size(), 1u);
    // Grey is colour 1 whatever the pen. The own colours expected in these tests are pen 1 as 11,
    // 2 as 15, 3 as 9, 4 as 13 and 5 as 7.
    EXPECT_EQ(s.segments()[0].colour, grey ? 1 : 11);
    ASSERT_EQ(s.points().size(), 1u); // the arc, under a pixel
    EXPECT_EQ(s.points()[0].colour, grey ? 1 : 15);
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_EQ(s.texts()[0].colour, grey ? 1 : 13); // pen 4 of the style, not a pen of its own
    // Height 3.5 from attr3 35: 5.25 pixels, a font of 4 and the corner 3.052 above the line.
    EXPECT_EQ(s.texts()[0].fontHeight, 4);
    // Drawing y grows upwards and surface y downwards, hence the sign: 50 + 3.052 becomes -53.052.
    EXPECT_NEAR(s.texts()[0].y, -(50 + 0.872f * 3.5f), 1e-4);
    ASSERT_EQ(s.dots().size(), 1u);
    EXPECT_EQ(s.dots()[0].colour, grey ? 1 : 7);
    EXPECT_EQ(s.dots()[0].x, 30);
    EXPECT_EQ(s.dots()[0].y, -40);
    // PixelPair is the drawing length of two device pixels, here 420 * 2 / 630 = 1.333, so the dot
    // keeps its size on screen at any zoom.
    EXPECT_FLOAT_EQ(s.dots()[0].radius, ws->view.PixelPair);
}

// Group planes are added, layer planes are looked at one by one. With a group sum of 2, layer
// states 1 and 1 give the own colour, a single 1 gives grey, and 2 and 0 hide although they also
// add up to 2. With a group sum of 1, the layer pairs tried turn grey unless both are 0. Group
// sums of 0 and 3 hide the element.
INSTANTIATE_TEST_SUITE_P(
    States, LayerStateTest,
    ::testing::Values(LayerCase{"BothSetInAShownGroupIsColoured", 1, 1, 1, 1, 2},
                      LayerCase{"GroupSumTwoFromOnePlane", 2, 0, 1, 1, 2},
                      LayerCase{"FirstPlaneOnlyIsGreyed", 1, 1, 1, 0, 1},
                      LayerCase{"SecondPlaneOnlyIsGreyed", 1, 1, 0, 1, 1},
                      LayerCase{"NeitherIsHidden", 1, 1, 0, 0, 0},
                      LayerCase{"LayerSumTwoFromOnePlaneIsHidden", 1, 1, 2, 0, 0},
                      LayerCase{"LayerSumThreeIsHidden", 1, 1, 2, 1, 0},
                      LayerCase{"GroupSumOneGreysBothSet", 1, 0, 1, 1, 1},
                      LayerCase{"GroupSumOneGreysOneSet", 0, 1, 1, 0, 1},
                      LayerCase{"GroupSumOneGreysAnyLayerSum", 1, 0, 2, 3, 1},
                      LayerCase{"GroupSumOneHidesUnsetLayers", 1, 0, 0, 0, 0},
                      LayerCase{"HiddenGroup", 0, 0, 1, 1, 0},
                      LayerCase{"GroupSumThreeIsHidden", 2, 1, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, GreyedPassComesFirstAndHiddenLinesStayHidden) {
    states(0x00, 1, 1, 1, 1);
    states(0x01, 1, 1, 1, 0);
    states(0x02, 1, 1, 0, 0);
    addLine(0, 0x00);
    addLine(1, 0x01);
    addLine(2, 0x02); // follows a greyed line in table order
    addLine(3, 0x01);
    draw();
    ASSERT_EQ(s.segments().size(), 3u);
    EXPECT_EQ(s.segments()[0].x1, 1);
    EXPECT_EQ(s.segments()[0].colour, 1);
    EXPECT_EQ(s.segments()[1].x1, 3);
    EXPECT_EQ(s.segments()[1].colour, 1);
    EXPECT_EQ(s.segments()[2].x1, 0);
    EXPECT_EQ(s.segments()[2].colour, 11);
}

// "kind colour" for every call after the clear, to see the order of kinds and passes.
std::vector<std::string> kindsAndColours(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const std::string& entry : s.log()) {
        const std::string kind = entry.substr(0, entry.find(' '));
        if (kind == "clear" || kind == "font") continue;
        // Cuts from the blank before the colour to the next blank, so a line in colour 15 becomes
        // "line c15". With the colour at the end of the entry, the count is huge and substr stops
        // at the end of the string. An entry without " c" would make substr throw.
        const auto c = entry.find(" c");
        out.push_back(kind + entry.substr(c, entry.find(' ', c + 1) - c));
    }
    return out;
}

TEST_F(PipelineTest, KindsInOrderEachGreyedThenColoured) {
    states(0x00, 1, 1, 1, 1);
    states(0x01, 1, 1, 0, 1);
    DrawingTables& t = ws->drawing;
    // The coloured layer goes into the tables first, so grey can only come out ahead through the
    // order of the passes, not through table order.
    for (const int code : {0x00, 0x01}) {
        const auto layer = static_cast<std::uint8_t>(code);
        addLine(0, layer, 2);
        t.ArcTable[++t.ArcLast] = {0, 0, 0.1f, 10000, 0, 0, 0, 1, 2, layer, {}};
        t.TextTable[++t.TextLast] = {0, 0, 50, 0, 0, 1, layer, 0, 0};
        t.PointTable[++t.PointLast] = {0, 0, layer, 2, {}};
    }
    // Style 1 is read only when drawing, so it may be filled after the texts that name it. Its pen
    // 2 gives texts the same colour 15 as the other kinds.
    t.TextStyleTable[1] = {2, 0, 100, 0};
    draw();
    EXPECT_EQ(kindsAndColours(s),
              (std::vector<std::string>{"line c1", "line c15", "point c1", "point c15", "text c1",
                                        "text c15", "dot c1", "dot c15"}));
}

TEST_F(PipelineTest, FullViewOfA420Sheet) {
    addLine(0, 0);
    states(0, 1, 1, 1, 1);
    draw();
    const auto w = s.window();
    EXPECT_EQ(w.x1, 0);
    // The sheet lies at negative surface y, from -420 * 0.710429 at the top to 0 at its lower
    // edge.
    EXPECT_NEAR(w.y1, -298.38f, 1e-3);
    EXPECT_EQ(w.x2, 420);
    EXPECT_EQ(w.y2, 0);
    const ViewState& v = ws->view;
    EXPECT_EQ(v.SheetWidth, 420);
    EXPECT_NEAR(v.SheetHeight, 298.38f, 1e-3);
    EXPECT_EQ(v.ViewX1, 0);
    EXPECT_EQ(v.ViewY1, -v.SheetHeight);
    EXPECT_EQ(v.ViewX2, 420);
    EXPECT_EQ(v.ViewY2, 0);
    EXPECT_NEAR(v.PixelPair, 420.0f * 2 / 630, 1e-5);
    const auto vp = s.viewport();
    EXPECT_EQ(vp.right, 630);
    EXPECT_EQ(vp.bottom, 448);
    ASSERT_FALSE(s.log().empty());
    EXPECT_EQ(s.log()[0], "clear c0");
    EXPECT_EQ(s.segments().size(), 1u);
}

struct SheetCase {
    const char* name;
    const char* field32;
    float width;
};

class SheetWidthTest : public PipelineTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetWidthTest, DrawingIsDrawnInTheViewItsSheetAllows) {
    ws->drawing.HeaderLines[32] = GetParam().field32;
    states(0, 1, 1, 1, 1);
    addLine(0, 0);
    draw();
    EXPECT_EQ(ws->view.SheetWidth, GetParam().width);
    EXPECT_EQ(s.window().x2, GetParam().width);
    EXPECT_NEAR(s.window().y1, -GetParam().width * Aspect, 1e-3);
    EXPECT_EQ(s.segments().size(), 1u);
}

// Blanks before the number and text after it are ignored. A width that is missing, zero or
// negative falls back to 518, which keeps the view from having no size or a reversed one.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetWidthTest,
    ::testing::Values(SheetCase{"A3", "420", 420}, SheetCase{"LeadingNumber", " 297.5mm", 297.5f},
                      SheetCase{"Zero", "0", 518}, SheetCase{"NoNumber", "abc", 518},
                      SheetCase{"Empty", "", 518}, SheetCase{"Negative", "-5", 518}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, ZoomBoxMarkedEitherWayGivesTheSameView) {
    ViewState& v = ws->view;
    v.ZoomState = ZoomStep::Stretching;
    // Both corners are swapped, in x and in y, against the second marking below.
    v.ViewX1 = 300, v.ViewY1 = -50, v.ViewX2 = 100, v.ViewY2 = -150;
    draw();
    const auto backwards = s.window();
    v.ViewX1 = 100, v.ViewY1 = -150, v.ViewX2 = 300, v.ViewY2 = -50;
    draw();
    const auto forwards = s.window();
    // The box's x range and lower edge; the height follows from the width.
    EXPECT_EQ(forwards.x1, 100);
    // The box is 100 high, but the window takes 200 * 0.710429 = 142.09 from its width and so
    // reaches up to -192.09.
    EXPECT_NEAR(forwards.y1, -50 - 200 * Aspect, 1e-3);
    EXPECT_EQ(forwards.x2, 300);
    EXPECT_EQ(forwards.y2, -50);
    EXPECT_EQ(backwards.x1, forwards.x1);
    EXPECT_EQ(backwards.y1, forwards.y1);
    EXPECT_EQ(backwards.x2, forwards.x2);
    EXPECT_EQ(backwards.y2, forwards.y2);
    EXPECT_EQ(v.ViewX1, 100);
    // The view fields keep the marked corner at -150, although the window itself starts at
    // -192.09.
    EXPECT_EQ(v.ViewY1, -150);
    EXPECT_NEAR(v.PixelPair, 200.0f * 2 / 630, 1e-5);
}

TEST_F(PipelineTest, ZeroWidthBoxKeepsTheWindow) {
    // This first redraw sets up the full view that the empty box must leave in place, and the
    // sheet height compared below.
    draw();
    const float height = ws->view.SheetHeight;
    ViewState& v = ws->view;
    v.ZoomState = ZoomStep::Stretching;
    // A box without width gives no scale, whatever its height of 140.
    v.ViewX1 = 100, v.ViewY1 = -150, v.ViewX2 = 100, v.ViewY2 = -10;
    draw();
    EXPECT_EQ(s.window().x1, 0);
    EXPECT_EQ(s.window().x2, 420);
    EXPECT_EQ(s.window().y1, -height);
    EXPECT_EQ(s.clearCount(), 2); // redrawn all the same
}

TEST_F(PipelineTest, ResultLinesIgnoreTheLayerStates) {
    ModelTables& m = ws->model;
    m.Line3DLast = 0;
    // This one is a true count, unlike Line3DLast above it, where 0 means one segment.
    m.PerspLineCount = 2;
    m.PerspLineTable[0] = {0, 0, 100, 0, 1, /*pen=*/3, 0, {}};
    m.PerspLineTable[1] = {0, 0, 0, 100, 1, /*pen=*/2, 1, {}};
    // Switches the source from the drawing tables to the projected lines. No layer states are set
    // in this test, yet both lines must appear.
    ws->view.ResultShown = 1;
    addLine(500, 0); // the drawing read last is not shown
    draw();
    ASSERT_EQ(s.segments().size(), 2u);
    EXPECT_EQ(s.segments()[0].colour, 9);
    EXPECT_EQ(s.segments()[1].colour, 15);
    EXPECT_EQ(s.segments()[1].y2, -100);
}

TEST_F(PipelineTest, ResultWithoutModelSegmentsDrawsNothing) {
    // An empty model decides here: the one projected line still counted must not be drawn, so the
    // log holds nothing but the clear.
    ws->model.Line3DLast = -1;
    ws->model.PerspLineCount = 1;
    ws->view.ResultShown = 1;
    draw();
    EXPECT_EQ(s.log(), std::vector<std::string>{"clear c0"});
}

TEST_F(PipelineTest, ArcAnglesArriveInDegrees) {
    states(0, 1, 1, 1, 1);
    DrawingTables& t = ws->drawing;
    // Radius 100 at 420/315 units per pixel is 150 pixels: 36 chords, steps of 10 degrees.
    // A tilt of 90 degrees turns the arc from 0 to 85 degrees into one from 90 to 175.
    t.ArcTable[++t.ArcLast] = {200, 100, 100, 10000, 0, 85 * 65536, 90 * 65536, 1, 2, 0, {}};
    draw();
    // Eight full steps of 10 degrees reach 80, and a ninth chord covers the last 5. Angles are
    // stored as degrees times 65536; passed on unscaled, they would lie far beyond the two turns
    // the arc renderer accepts.
    ASSERT_EQ(s.segments().size(), 9u);
    EXPECT_NEAR(s.segments().front().x1, 200, 1e-3);
    EXPECT_NEAR(s.segments().front().y1, -200, 1e-3);
    EXPECT_NEAR(s.segments().back().x2, 200 - 100 * 0.9961947f, 1e-3);
    EXPECT_NEAR(s.segments().back().y2, -(100 + 100 * 0.0871557f), 1e-3);
}

TEST_F(PipelineTest, NotAJwcFileShowsItsMessageInThe518View) {
    addLine(0, 0);
    states(0, 1, 1, 1, 1);
    draw(/*variant=*/-1);
    // The 420 in the header is not used for a rejected file.
    EXPECT_EQ(ws->view.SheetWidth, 518);
    EXPECT_EQ(s.window().x2, 518);
    EXPECT_TRUE(s.segments().empty());
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_EQ(s.texts()[0].sjis, utf8ToSjis("ｊｗｃファイルではありません"));
    EXPECT_EQ(s.texts()[0].x, 150);
    // Half of the 368.0 sheet height, so the message stands at -184.0.
    EXPECT_NEAR(s.texts()[0].y, -518 * Aspect / 2, 1e-3);
    EXPECT_EQ(s.texts()[0].direction, 0);
    EXPECT_EQ(s.texts()[0].colour, 15);
}

TEST_F(PipelineTest, MessageInAZoomedViewStandsWhereTheFullViewHasIt) {
    ViewState& v = ws->view;
    v.ZoomState = ZoomStep::Stretching;
    v.ViewX1 = 100, v.ViewY1 = -250, v.ViewX2 = 300, v.ViewY2 = -100;
    // While a box is being dragged this field holds a corner, not a height. The message position
    // must therefore come from the 518 sheet, not from the value left here.
    v.SheetHeight = -240; // the last drag corner
    draw(/*variant=*/-1);
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_NEAR(s.texts()[0].y, -518 * Aspect / 2, 1e-3);
    EXPECT_EQ(s.window().x1, 100);
}

TEST_F(PipelineTest, OverflowShowsTheCountsOfTheFile) {
    DrawingTables& t = ws->drawing;
    // The tables are empty in this test, so the numbers shown can only come from these header
    // texts, in the order lines, arcs, texts, points.
    t.HeaderLines[2] = "10001", t.HeaderLines[3] = "7", t.HeaderLines[4] = "0",
    t.HeaderLines[5] = "3001";
    draw(/*variant=*/1, /*overflow=*/1);
    // The top edge of the 518 sheet, -368.0. The heading stands 50 below it at -318.0, the counts
    // from 100 below in steps of 25, the last at -193.0.
    const float top = -518 * Aspect;
    struct Row {
        std::string text;
        float y;
        int colour;
    };
    const std::vector<Row> rows = {{utf8ToSjis("要素数オーバー"), top + 50, 15},
                                   {utf8ToSjis("  線  の数：") + "10001", top + 100, 13},
                                   {utf8ToSjis("円  弧の数：") + "7", top + 125, 13},
                                   {utf8ToSjis("文字列の数：") + "0", top + 150, 13},
                                   {utf8ToSjis("実  点の数：") + "3001", top + 175, 13}};
    ASSERT_EQ(s.texts().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.texts()[i].sjis, rows[i].text);
        EXPECT_EQ(s.texts()[i].x, 150);
        EXPECT_NEAR(s.texts()[i].y, rows[i].y, 1e-3);
        EXPECT_EQ(s.texts()[i].colour, rows[i].colour);
    }
}

TEST_F(PipelineTest, CountersBeyondTheTablesStopAtTheirLastSlot) {
    states(0, 1, 1, 1, 1);
    // Every slot needs a solid line, since line type 0 draws nothing and the segments could not be
    // counted. Type 1 gives exactly one segment per slot.
    ws->drawing.LineTable.fill({0, 0, 1, 1, /*lineType=*/1, 1, 0, {}});
    ws->drawing.LineLast = 1000000;
    ws->drawing.PointLast = 1000000;
    draw();
    // The counters are indexes, so last slots 10000 and 3000 give one element more than their
    // number. Without the limit the loops would run past the ends of the tables.
    EXPECT_EQ(s.segments().size(), 10001u);
    EXPECT_EQ(s.dots().size(), 3001u);
}

} // namespace
} // namespace kestrel
