// The zoom box: every state and event, the box in either direction, the XOR outlines.
#include "display/buhin.h"
#include "display/display_pipeline.h"
#include "display/zoom.h"
#include "platform/surface_recording.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

constexpr float Aspect = 0.710429f;
constexpr int Left = 1, Right = 2, Middle = 3;

// In the full view of a 420 sheet a device pixel is 2/3 unit across; a device y is
// -298.38 + y * 298.38 / 448 (the sheet's height over the preview's 448 pixels).
float worldX(float x) {
    return x * 420 / 630;
}
float worldY(float y) {
    return -420 * Aspect + y * (420 * Aspect) / 448;
}

// First corner A, the corner of the box drawn last B, and the event's position C.
constexpr float AX = 63, AY = 44.8f, BX = 315, BY = 224, CX = 252, CY = 179.2f;

class ZoomTest : public ::testing::Test {
  protected:
    ZoomTest() : ws(makeWorkspace()) {
        DrawingTables& t = ws->drawing;
        t.HeaderLines[32] = "420";
        t.FileVariant = 1;
        t.LineLast = t.ArcLast = t.TextLast = t.PointLast = -1;
        DISPGRAPH(*ws, s, 1, 0);
    }
    void down(int button, float x, float y) { OP1_MOUSEDOWN(*ws, s, button, x, y); }
    void move(float x, float y) { OP1_MOUSEMOVE(*ws, s, x, y); }
    // Brings the interaction to a state by real events: the first corner after a click at A,
    // the stretched box after a further move that arms the box and one that draws it to B.
    void reach(ZoomStep state) {
        if (state != ZoomStep::Idle) down(Left, AX, AY);
        if (state == ZoomStep::Stretching) move(AX + 5, AY + 5), move(BX, BY);
        s.resetLog();
    }
    void expectRect(std::size_t i, float x1, float y1, float x2, float y2) {
        ASSERT_LT(i, s.xorRects().size());
        const auto& r = s.xorRects()[i];
        EXPECT_NEAR(r.x1, x1, 1e-3);
        EXPECT_NEAR(r.y1, y1, 1e-3);
        EXPECT_NEAR(r.x2, x2, 1e-3);
        EXPECT_NEAR(r.y2, y2, 1e-3);
        EXPECT_EQ(r.colour, 8);
    }
    std::unique_ptr<Workspace> ws;
    RecordingSurface s;
};

enum class Event { left, right, middle, move };
enum class Window { same, full, zoomed };

struct StateCase {
    const char* name;
    ZoomStep state;
    Event event;
    ZoomStep next;
    std::size_t xorRects;
    int redraws;
    Window window;
};

constexpr ZoomStep Idle = ZoomStep::Idle, Corner = ZoomStep::FirstCornerFixed,
                   Box = ZoomStep::Stretching;

class ZoomStateTest : public ZoomTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ZoomStateTest, EventMovesTheStateAndDrawsWhatTheTableSays) {
    const StateCase& c = GetParam();
    reach(c.state);
    const auto before = s.window();
    switch (c.event) {
    case Event::left:
        down(Left, CX, CY);
        break;
    case Event::right:
        down(Right, CX, CY);
        break;
    case Event::middle:
        down(Middle, CX, CY);
        break;
    case Event::move:
        move(CX, CY);
        break;
    }
    EXPECT_EQ(ws->view.ZoomState, c.next);
    EXPECT_EQ(s.xorRects().size(), c.xorRects);
    EXPECT_EQ(s.clearCount(), c.redraws);
    const auto w = s.window();
    switch (c.window) {
    case Window::same:
        EXPECT_EQ(w.x1, before.x1);
        EXPECT_EQ(w.x2, before.x2);
        EXPECT_EQ(w.y1, before.y1);
        break;
    case Window::full:
        EXPECT_EQ(w.x1, 0);
        EXPECT_EQ(w.x2, 420);
        EXPECT_NEAR(w.y1, -420 * Aspect, 1e-3);
        EXPECT_EQ(w.y2, 0);
        break;
    case Window::zoomed: {
        // From corner A to corner C: x 42..168, lower edge at C's y.
        const float width = worldX(CX) - worldX(AX);
        EXPECT_NEAR(w.x1, worldX(AX), 1e-3);
        EXPECT_NEAR(w.x2, worldX(CX), 1e-3);
        EXPECT_NEAR(w.y2, worldY(CY), 1e-3);
        EXPECT_NEAR(w.y1, worldY(CY) - width * Aspect, 1e-3);
        break;
    }
    }
    // A box erased on the way out is the one drawn last, from A to B.
    if (c.xorRects == 1) expectRect(0, worldX(AX), worldY(AY), worldX(BX), worldY(BY));
}

INSTANTIATE_TEST_SUITE_P(
    States, ZoomStateTest,
    ::testing::Values(
        StateCase{"IdleLeftStoresTheFirstCorner", Idle, Event::left, Corner, 0, 0, Window::same},
        StateCase{"IdleRightRedrawsTheFullView", Idle, Event::right, Idle, 0, 1, Window::full},
        StateCase{"IdleOtherButtonDoesNothing", Idle, Event::middle, Idle, 0, 0, Window::same},
        StateCase{"IdleMoveDoesNothing", Idle, Event::move, Idle, 0, 0, Window::same},
        StateCase{"CornerMoveArmsTheBox", Corner, Event::move, Box, 0, 0, Window::same},
        StateCase{"CornerLeftDoesNothing", Corner, Event::left, Corner, 0, 0, Window::same},
        StateCase{"CornerOtherButtonDoesNothing", Corner, Event::middle, Corner, 0, 0,
                  Window::same},
        StateCase{"CornerRightRedrawsTheFullView", Corner, Event::right, Idle, 0, 1, Window::full},
        StateCase{"BoxMoveRedrawsTheBox", Box, Event::move, Box, 2, 0, Window::same},
        StateCase{"BoxLeftZoomsToTheBox", Box, Event::left, Idle, 0, 1, Window::zoomed},
        StateCase{"BoxRightErasesAndRedrawsTheFullView", Box, Event::right, Idle, 1, 1,
                  Window::full},
        StateCase{"BoxOtherButtonErasesTheBox", Box, Event::middle, Idle, 1, 0, Window::same}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoomTest, FirstClickStoresTheCornerInSurfaceCoordinates) {
    down(Left, CX, CY);
    EXPECT_NEAR(ws->view.ViewX1, worldX(CX), 1e-3);
    EXPECT_NEAR(ws->view.ViewY1, worldY(CY), 1e-3);
}

TEST_F(ZoomTest, MovesEraseTheLastBoxAndDrawTheNext) {
    down(Left, AX, AY);
    move(AX + 1, AY + 1);
    EXPECT_TRUE(s.xorRects().empty()); // the first move only arms the box
    EXPECT_EQ(ws->view.BoxLastX, ws->view.ViewX1);
    move(BX, BY);
    move(CX, CY);
    const float ax = worldX(AX), ay = worldY(AY);
    ASSERT_EQ(s.xorRects().size(), 4u);
    expectRect(0, ax, ay, ax, ay); // the degenerate box at the first corner
    expectRect(1, ax, ay, worldX(BX), worldY(BY));
    expectRect(2, ax, ay, worldX(BX), worldY(BY));
    expectRect(3, ax, ay, worldX(CX), worldY(CY));
    EXPECT_NEAR(ws->view.SheetWidth, worldX(CX), 1e-3);
    EXPECT_NEAR(ws->view.SheetHeight, worldY(CY), 1e-3);
    EXPECT_NEAR(ws->view.BoxLastY, worldY(CY), 1e-3);
}

TEST_F(ZoomTest, OtherButtonAfterOnlyTheArmingMoveLeavesNoStrayBox) {
    down(Left, AX, AY);
    move(AX + 1, AY + 1);
    down(Middle, CX, CY);
    // No box was drawn, so the one erased is the degenerate box the next move would erase.
    ASSERT_EQ(s.xorRects().size(), 1u);
    expectRect(0, worldX(AX), worldY(AY), worldX(AX), worldY(AY));
}

class ZoomBoxTest : public ZoomTest {
  protected:
    // The window after a left click at (x1, y1), moves, and a left click at (x2, y2).
    RecordingSurface::Window box(float x1, float y1, float x2, float y2) {
        down(Left, x1, y1);
        move(x1 + 3, y1 + 3);
        move((x1 + x2) / 2, (y1 + y2) / 2);
        move(x2, y2);
        down(Left, x2, y2);
        EXPECT_EQ(ws->view.ZoomState, ZoomStep::Idle);
        return s.window();
    }
};

TEST_F(ZoomBoxTest, BoxMarkedEitherWayGivesTheSameView) {
    const auto forwards = box(AX, AY, CX, CY);
    down(Right, 0, 0);
    const auto backwards = box(CX, CY, AX, AY);
    EXPECT_EQ(forwards.x1, backwards.x1);
    EXPECT_EQ(forwards.y1, backwards.y1);
    EXPECT_EQ(forwards.x2, backwards.x2);
    EXPECT_EQ(forwards.y2, backwards.y2);
    EXPECT_NEAR(forwards.x1, worldX(AX), 1e-3);
    EXPECT_NEAR(forwards.y2, worldY(CY), 1e-3);
}

TEST_F(ZoomBoxTest, TallBoxZoomsToItsWidthKeepingItsLowerEdge) {
    // 30 pixels wide, 90 high: 20 units wide; the view is 20 x 14.2 units above the lower edge.
    const auto w = box(300, 100, 330, 190);
    EXPECT_NEAR(w.x2 - w.x1, 20, 1e-3);
    EXPECT_NEAR(w.y2, worldY(190), 1e-3);
    EXPECT_NEAR(w.y2 - w.y1, 20 * Aspect, 1e-3);
}

TEST_F(ZoomBoxTest, SecondClickAtTheSameXRedrawsTheViewUnchanged) {
    const auto before = s.window();
    s.resetLog();
    const auto w = box(200, 100, 200, 300);
    EXPECT_EQ(w.x1, before.x1);
    EXPECT_EQ(w.x2, before.x2);
    EXPECT_EQ(w.y1, before.y1);
    EXPECT_EQ(s.clearCount(), 1);
}

TEST_F(ZoomBoxTest, BoxInAZoomedViewZoomsFurther) {
    const auto first = box(AX, AY, CX, CY); // 126 units over 630 pixels
    const auto second = box(0, 0, 315, 100);
    const float unitsPerPixel = (first.x2 - first.x1) / 630;
    EXPECT_NEAR(second.x1, first.x1, 1e-3);
    EXPECT_NEAR(second.x2, first.x1 + 315 * unitsPerPixel, 1e-3);
}

TEST_F(ZoomBoxTest, RightClickAfterAZoomShowsTheWholeSheet) {
    box(AX, AY, CX, CY);
    down(Right, 10, 10);
    EXPECT_EQ(s.window().x2, 420);
    EXPECT_EQ(ws->view.ViewX1, 0);
    EXPECT_EQ(ws->view.ZoomState, ZoomStep::Idle);
}

TEST_F(ZoomTest, RejectedFileMessageIsDrawnAgainInTheFull518View) {
    ws->drawing.FileVariant = -1;
    DISPGRAPH(*ws, s, -1, 0);
    down(Left, AX, AY);
    s.resetLog();
    down(Right, AX, AY);
    EXPECT_EQ(s.window().x2, 518);
    ASSERT_EQ(s.texts().size(), 1u);
    EXPECT_EQ(s.texts()[0].x, 150);
}

// A refused drawing leaves the element tables cleared but the counters of the drawing before;
// redrawing it after a right click must show the reader's message again, not those counters'
// zeroed elements.
TEST_F(ZoomTest, OverflowMessageIsDrawnAgainAfterARightClick) {
    DrawingTables& t = ws->drawing;
    t.LastReadOverflow = 1;
    t.LineLast = 4;
    for (int field = 2; field <= 5; ++field) t.HeaderLines[field] = "20000";
    DISPGRAPH(*ws, s, t.FileVariant, 1);
    down(Left, AX, AY);
    s.resetLog();
    down(Right, AX, AY);
    EXPECT_EQ(s.window().x2, 518);
    EXPECT_TRUE(s.segments().empty());
    EXPECT_EQ(s.texts().size(), 5u); // the heading and the four counts
}

TEST(XorBoxTest, ErasesTheLastOutlineThenDrawsTheNew) {
    RecordingSurface s;
    float ax = 1, ay = 2, cx = 30, cy = 40, lx = 10, ly = 20;
    XORBOX(s, ax, ay, cx, cy, lx, ly);
    EXPECT_EQ(s.log(), (std::vector<std::string>{"xor 1 2 10 20 c8", "xor 1 2 30 40 c8"}));
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(cx, 30);
}

} // namespace
} // namespace kestrel
