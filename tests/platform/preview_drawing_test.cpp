// A composed drawing on the raster preview: the zoom box over it, and pictures to look at.
#include "display/display_pipeline.h"
#include "display/zoom.h"
#include "drawing/workspace.h"
#include "platform/qt/qt_raster_surface.h"
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kestrel {
namespace {

// Every line type in a row, circles, arcs (one across parameter 0), ellipses, texts in the
// four directions, at an angle, vertical and in the stroke font, two points; A3, all shown
// but layer 0-2, which is greyed.
void composeDrawing(Workspace& ws) {
    DrawingTables& t = ws.drawing;
    t.HeaderLines[32] = "420";
    // Fills every entry of both tables with 1. The single exception below has to come after this
    // loop, which would otherwise overwrite it.
    for (auto* plane : {&t.stateA, &t.stateB})
        for (auto& group : *plane) group.fill(1);
    t.stateB[0][3] = 0;
    t.TextStyleTable[1] = {1, 0, 50, 0};
    t.TextStyleTable[2] = {4, 0, 70, 0};
    t.TextStyleTable[3] = {2, 0, 35, 0};
    int n = 0;
    for (int type = 0; type <= 9; ++type) {
        const float y = 280.f - 14.f * float(type);
        // The rows go down from y = 280 to 154 in steps of 14. The sixth value runs from 1 to 9
        // and starts again at 1 for type 9.
        t.LineTable[n++] = {20, y, 200, y, std::uint8_t(type), std::uint8_t(1 + type % 9), 0, {}};
        t.TextTable[type] = {205, y - 2, 215, y - 2, 0, 1, 0, 0, 0};
        t.TextStrings[type] = utf8ToSjis("線種 " + std::to_string(type));
    }
    t.LineTable[n++] = {20, 130, 200, 130, 1, 2, 2, {}};
    t.LineTable[n++] = {20, 125, 200, 110, 2, 4, 0, {}};
    // The Last fields hold the index of the last record, not a count: ten typed lines and two more
    // make 12, so this is 11.
    t.LineLast = n - 1;
    // Angles are whole degrees shifted left by 16 bits. The fourth record runs from 300 to 60 and
    // so passes through 0. The fourth value is 10000 for circles and their arcs, and smaller for
    // the ellipses.
    const ArcRecord arcs[] = {
        {280, 240, 30, 10000, 0, 0, 0, 1, 1, 0, {}},
        {280, 240, 15, 10000, 0, 0, 0, 2, 3, 0, {}},
        {360, 240, 30, 10000, 30 << 16, 300 << 16, 0, 1, 4, 0, {}},
        {360, 240, 20, 10000, 300 << 16, 60 << 16, 0, 5, 5, 0, {}},
        {280, 160, 35, 5000, 0, 0, 30 << 16, 1, 6, 0, {}},
        {370, 160, 30, 4000, 0, 180 << 16, 0, 7, 7, 0, {}},
        {300, 60, 3, 10000, 0, 0, 0, 1, 2, 0, {}},
    };
    n = 0;
    for (const ArcRecord& a : arcs) t.ArcTable[n++] = a;
    t.ArcLast = n - 1;
    struct Text {
        float x1, y1, x2, y2;
        const char* s;
        std::uint8_t style, flags;
    };
    // The direction of a text comes from its two points: (60, 60) to (60, 100) runs upwards, and
    // 30 across with 17 up is close to 30°.
    const Text texts[] = {
        {60, 60, 100, 60, "右向き 0°", 2, 0},  {60, 60, 60, 100, "上向き 90°", 2, 0},
        {60, 60, 20, 60, "左向き 180°", 2, 0}, {60, 60, 60, 20, "下向き 270°", 2, 0},
        {120, 40, 150, 57, "斜め30°", 2, 0},   {170, 90, 170, 50, "縦書き", 2, 32},
        {200, 30, 240, 30, "小さい字", 3, 0},  {200, 20, 240, 20, "ストローク", 2, 16}};
    // Entries 0 to 9 already hold the labels of the line types.
    n = 10;
    for (const Text& x : texts) {
        t.TextTable[n] = {x.x1, x.y1, x.x2, x.y2, 0, x.style, 0, x.flags, 0};
        // The index moves on only here, so that a record and its string share the same place in
        // both tables.
        t.TextStrings[n++] = utf8ToSjis(x.s);
    }
    t.TextLast = n - 1;
    t.PointTable[0] = {300, 90, 0, 5, {}};
    t.PointTable[1] = {310, 90, 0, 9, {}};
    t.PointLast = 1;
    t.FileVariant = 1;
}

// The sizes are compared first because memcmp reads as many bytes from b as a has.
bool sameBytes(const QImage& a, const QImage& b) {
    return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
}

// Pictures for a person to look at, when KESTREL_LOOK_DIR names a folder.
void keep(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("KESTREL_LOOK_DIR"))
        image.save(QString::fromUtf8(dir) + "/" + name);
}

class PreviewDrawingTest : public testing::Test {
  protected:
    void SetUp() override {
        composeDrawing(*ws);
        // Draws the full view that both tests take as their starting picture, so the workspace
        // must be composed before it.
        DISPGRAPH(*ws, surface, 1, 0);
        keep(surface.image(), "preview_full.png");
    }
    std::unique_ptr<Workspace> ws = makeWorkspace();
    QtRasterSurface surface;
};

TEST_F(PreviewDrawingTest, ARubberBandBoxMovedAboutAndDroppedLeavesTheDrawingAsItWas) {
    // copy() takes pixels of its own, so later drawing on the surface cannot alter the picture
    // compared against.
    const QImage before = surface.image().copy();
    OP1_MOUSEDOWN(*ws, surface, 1, 20, 300);
    // The moves end at (247, 407). Each one has to take away the box of the move before, or its
    // remains would show up in the last comparison.
    for (int i = 0; i < 12; ++i) OP1_MOUSEMOVE(*ws, surface, 60.f + 17.f * i, 330.f + 7.f * i);
    keep(surface.image(), "preview_box.png");
    EXPECT_FALSE(sameBytes(before, surface.image())) << "the box shows";
    OP1_MOUSEDOWN(*ws, surface, 3, 0, 0); // another button: the box is dropped
    EXPECT_TRUE(sameBytes(before, surface.image()));
}

TEST_F(PreviewDrawingTest, ARightClickAfterAZoomGivesBackTheFullViewPixelForPixel) {
    const QImage full = surface.image().copy();
    OP1_MOUSEDOWN(*ws, surface, 1, 20, 300);
    OP1_MOUSEMOVE(*ws, surface, 100, 380);
    OP1_MOUSEMOVE(*ws, surface, 200, 400);
    // The second press of button 1 completes the zoom that the first one began at (20, 300).
    OP1_MOUSEDOWN(*ws, surface, 1, 230, 420);
    keep(surface.image(), "preview_zoom.png");
    // Makes sure the zoom changed the picture; otherwise the final comparison would prove nothing.
    EXPECT_FALSE(sameBytes(full, surface.image()));
    OP1_MOUSEDOWN(*ws, surface, 2, 0, 0);
    EXPECT_TRUE(sameBytes(full, surface.image()));
}

} // namespace
} // namespace kestrel
