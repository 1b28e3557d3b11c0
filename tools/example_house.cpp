// The L-shaped example: each face pair of a gable body, its rear gable and both roof slopes,
// and a flat wing whose west wall stands in the inside corner, on an A3 sheet at 1:100.
#include "example_house.h"

#include "platform/text_encoding.h"

#include <cstdint>
#include <string_view>

namespace kestrel {

namespace {

using namespace house;

// One drawing unit is a millimetre of paper: 100 real millimetres at 1:100.
constexpr float RightOriginX = 250, LeftOriginX = 160, GroundY = 140;
constexpr float PlanX = 200, PlanY = 70; // the body's south-west corner in the plan

// The body: 8 m along X (east), 5 m deep along Y (north), eaves 5.5 m, ridge along X at 7 m.
constexpr float BodyWidth = 80, BodyDepth = 50, WallTop = 55, RidgeZ = 70;
constexpr float Overhang = 5, EaveZ = 52; // the roof edge 0.5 m beyond the walls
// The wing: in front of the body's east end, 3 m wide, 4 m out, flat roof at 3.2 m.
constexpr float WingX = 50, WingFront = -40, WingTop = 32;

constexpr SheetPlaces Places{RightOriginX, LeftOriginX, GroundY, PlanX, PlanY};

void setUp(HouseSheet& s) {
    s.setUp("KESTREL example L-shaped house 1:100");
    const struct {
        int code;
        std::string_view name;
    } layers[] = {{code(0, 0), "下屋屋根"},  {code(2, 0), "本体西"},  {code(2, 8), "本体南"},
                  {code(2, 1), "下屋西"},    {code(2, 9), "下屋南"},  {code(2, 2), "東妻"},
                  {code(2, 10), "東妻位置"}, {code(2, 3), "南勾配"},  {code(2, 11), "南屋根"},
                  {code(2, 4), "北勾配"},    {code(2, 12), "北屋根"}, {code(9, 0), "説明"}};
    for (const auto& l : layers) s.jwc.layerName(l.code, utf8ToSjis(l.name));
    s.placeOrigins();
}

// Pair 0 (2-0/2-8): the body's west gable end and its south wall, both from the corner.
void drawBody(HouseSheet& s) {
    const std::uint8_t west = code(2, 0), south = code(2, 8);
    s.left(0, 0, 0, WallTop, west, BoundaryPen);
    s.left(0, 0, BodyDepth, 0, west);
    s.left(BodyDepth, 0, BodyDepth, WallTop, west);
    s.left(0, WallTop, BodyDepth, WallTop, west);
    s.left(0, WallTop, BodyDepth / 2, RidgeZ, west);
    s.left(BodyDepth / 2, RidgeZ, BodyDepth, WallTop, west);
    s.leftBox(15, 30, 35, 45, west);
    s.right(0, 0, 0, WallTop, south, BoundaryPen);
    s.right(0, 0, WingX, 0, south);
    s.right(BodyWidth, WingTop, BodyWidth, WallTop, south);
    s.right(0, WallTop, BodyWidth, WallTop, south);
    s.rightBox(8, 8, 22, 22, south);
    s.right(30, 0, 30, 21, south, OpeningPen), s.right(30, 21, 40, 21, south, OpeningPen);
    s.right(40, 21, 40, 0, south, OpeningPen);
    for (float x : {8.0f, 30.0f, 58.0f}) s.rightBox(x, 35, x + 14, 47, south);
}

// Pair 1 (2-1/2-9): the wing. Its boundary lines put its west wall at X = 5 m, in the inside
// corner with the body's south wall, and its south wall 4 m in front of the body.
void drawWing(HouseSheet& s) {
    const std::uint8_t west = code(2, 1), south = code(2, 9);
    s.left(WingFront, 0, WingFront, WingTop, west, BoundaryPen);
    s.left(WingFront, 0, 0, 0, west);
    s.left(WingFront, WingTop, 0, WingTop, west);
    s.left(0, 0, 0, WingTop, west);
    s.leftBox(-30, 8, -10, 22, west);
    s.right(WingX, 0, WingX, WingTop, south, BoundaryPen);
    s.right(WingX, 0, BodyWidth, 0, south);
    s.right(BodyWidth, 0, BodyWidth, WingTop, south);
    s.rightBox(56, 8, 74, 22, south);
}

// Pair 2 (2-2/2-A): the rear gable, drawn as the west end is but standing at X = 8 m: the
// boundary line on 2-A alone says where.
void drawRearGable(HouseSheet& s) {
    const std::uint8_t east = code(2, 2), place = code(2, 10);
    s.left(0, 0, 0, WallTop, east, BoundaryPen);
    s.left(BodyDepth, 0, BodyDepth, WallTop, east);
    s.left(WingFront + 40, 0, BodyDepth, 0, east);
    s.left(0, WallTop, BodyDepth / 2, RidgeZ, east);
    s.left(BodyDepth / 2, RidgeZ, BodyDepth, WallTop, east);
    s.leftBox(20, 35, 30, 47, east);
    s.right(BodyWidth, 0, BodyWidth, WallTop, place, BoundaryPen);
}

// Pairs 3 and 4: the two roof slopes face on in the right-side layers, each leaning back by
// its boundary line, which is the slope seen edge-on from the west.
void drawRoof(HouseSheet& s) {
    const std::uint8_t nearLean = code(2, 3), nearFace = code(2, 11);
    const std::uint8_t farLean = code(2, 4), farFace = code(2, 12);
    s.left(-Overhang, EaveZ, BodyDepth / 2, RidgeZ, nearLean, BoundaryPen);
    s.left(BodyDepth + Overhang, EaveZ, BodyDepth / 2, RidgeZ, farLean, BoundaryPen);
    for (std::uint8_t face : {nearFace, farFace}) {
        s.right(-Overhang, EaveZ, -Overhang, RidgeZ, face, BoundaryPen);
        s.right(-Overhang, EaveZ, BodyWidth + Overhang, EaveZ, face, RoofPen);
        s.right(-Overhang, RidgeZ, BodyWidth + Overhang, RidgeZ, face, RoofPen);
        s.right(BodyWidth + Overhang, EaveZ, BodyWidth + Overhang, RidgeZ, face, RoofPen);
    }
}

// The wing's flat roof from the plan: its outline at 3.2 m on 0-0.
void drawPlan(HouseSheet& s) {
    const std::uint8_t roof = code(0, 0);
    s.text(PlanX + 85, PlanY - 30, "3200", ValueStyle, roof);
    s.plan(WingX, WingFront, BodyWidth, WingFront, roof);
    s.plan(BodyWidth, WingFront, BodyWidth, 0, roof);
    s.plan(WingX, 0, WingX, WingFront, roof);
}

void drawNotes(HouseSheet& s) {
    const std::uint8_t notes = code(9, 0);
    s.text(12, 280, "KESTREL 例題：L字形の家（本体は切妻、下屋は陸屋根）A3・1:100", NoteStyle,
           notes);
    constexpr std::string_view lines[] = {
        "2-0/2-8：本体の西妻と南面（境界線は角に垂直）",
        "2-1/2-9：下屋。境界線で西面をX=5m、南面をY=-4mへ（入隅）",
        "2-2/2-A：裏の東妻。2-Aの境界線だけでX=8mに立てる",
        "2-3/2-B・2-4/2-C：南と北の屋根面。2-3・2-4の傾いた境界線が勾配",
        "0-0：下屋の陸屋根の外形、文字「3200」が高さ",
    };
    s.noteLines(12, 60, lines, notes);
}

} // namespace

JwcComposer composeExampleHouse(const house::LayerFilter& keep) {
    house::HouseSheet s(Places, keep);
    setUp(s);
    drawBody(s);
    drawWing(s);
    drawRearGable(s);
    drawRoof(s);
    drawPlan(s);
    drawNotes(s);
    return s.jwc;
}

} // namespace kestrel
