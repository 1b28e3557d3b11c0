// The sample house: plan, elevation pairs, a turned wing and extrusions on an A3 sheet at 1:100.
#include "sample_house.h"

#include "house_sheet.h"
#include "platform/text_encoding.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace kestrel {

namespace {

using namespace house;

// A drawing unit is a millimetre of paper, so at 1:100 one unit stands for 100 mm.
constexpr float RightOriginX = 248; // corner of the right-side (south) elevations
constexpr float LeftOriginX = 185;  // corner of the left-side (west) elevations
constexpr float GroundY = 150;      // ground line of both elevations
constexpr float PlanX = 70;         // the building's south-west corner in the plan
constexpr float PlanY = 15;

// The main body: 7.5 m across (model X, east), 11 m long (model Y, north), eaves at 5.8 m.
constexpr float BodyWidth = 75;
constexpr float BodyLength = 110;
constexpr float WallTop = 58;
// Gable roof with its ridge along the body, 4/10 pitch, 0.5 m overhang all round.
constexpr float Overhang = 5;
constexpr float RidgeX = BodyWidth / 2;
constexpr float RidgeZ = WallTop + RidgeX * 0.4f;         // 73
constexpr float EaveZ = WallTop - Overhang * 0.4f;        // 56, the roof edge beyond the wall
constexpr float BandZ = 29;                               // between the two storeys
constexpr float BaseZ = 4;                                // top of the footing
constexpr float LowSill = 9, LowHead = 22, DoorHead = 21; // ground-floor openings
constexpr float HighSill = 37, HighHead = 49;             // first-floor windows

// The wing stands against the west wall, turned 15 degrees about its south-west corner.
constexpr float WingAngle = 15;
constexpr float WingCornerX = -40;
constexpr float WingCornerY = 62;
constexpr float WingDepth = 36; // along the wing's own west face
constexpr float WingTop = 32;
constexpr float WingFascia = 30;

// Beside the shared pens and styles: grey extras, dashed and chain lines, 7 mm titles.
constexpr std::uint8_t ExtraPen = 5;
constexpr std::uint8_t Dashed = 2, Chain = 5;
constexpr std::uint8_t TitleStyle = 7;

constexpr SheetPlaces Places{RightOriginX, LeftOriginX, GroundY, PlanX, PlanY};

float rounded(float v) {
    return std::round(v * 100) / 100;
}

void setUpSheet(HouseSheet& s) {
    s.setUp("KESTREL sample house 1:100");
    s.jwc.textStyle(TitleStyle, 2, 70, 70, 0);
}

void nameLayers(HouseSheet& s) {
    const struct {
        int code;
        std::string_view name;
    } layers[] = {
        {code(0, 0), "下屋壁"},  {code(0, 1), "外構"},     {code(2, 0), "西立面"},
        {code(2, 8), "南立面"},  {code(2, 1), "西屋根"},   {code(2, 9), "屋根勾1"},
        {code(2, 2), "東屋根"},  {code(2, 10), "屋根勾2"}, {code(2, 3), "下屋西"},
        {code(2, 11), "下屋南"}, {code(8, 0), "庇"},       {code(8, 1), "踏み段"},
        {code(8, 8), "デッキ"},  {code(9, 0), "説明"},     {code(9, 1), "GL"},
        {code(9, 2), "室名"},    {code(10, 0), "下書き"},
    };
    for (const auto& l : layers) s.jwc.layerName(l.code, utf8ToSjis(l.name));
    const struct {
        int group;
        std::string_view name;
    } groups[] = {
        {0, "平面"}, {2, "立面の組"}, {8, "押し出し"}, {9, "説明（無視）"}, {10, "下書き（無視）"}};
    for (const auto& g : groups) s.jwc.groupName(g.group, utf8ToSjis(g.name));
}

struct WingFrame {
    float c, s;      // the turning
    float length;    // along the south face, from the corner to the west wall
    float southEndY; // where the south face meets the west wall
    float backX, backY, backEndY;
};

WingFrame wingFrame() {
    const double a = WingAngle * 3.14159265358979 / 180;
    WingFrame w{};
    w.c = static_cast<float>(std::cos(a));
    w.s = static_cast<float>(std::sin(a));
    w.length = rounded(-WingCornerX / w.c);
    w.southEndY = rounded(WingCornerY + w.length * w.s);
    w.backX = rounded(WingCornerX - WingDepth * w.s);
    w.backY = rounded(WingCornerY + WingDepth * w.c);
    w.backEndY = rounded(w.backY - w.backX * w.s / w.c);
    return w;
}

// Plan: the wing as 3.2 m walls on 0-0, the garden path at ground level on 0-1. The main
// body's faces come from its elevations, so its outline is a drafting aid on an ignored layer:
// built from the plan as well, its hidden back walls would cross the facade in the picture.
void drawPlan(HouseSheet& s) {
    const std::uint8_t wing = code(0, 0), garden = code(0, 1), aid = code(10, 0);
    s.plan(0, 0, BodyWidth, 0, aid);
    s.plan(BodyWidth, 0, BodyWidth, BodyLength, aid);
    s.plan(BodyWidth, BodyLength, 0, BodyLength, aid);
    s.plan(0, BodyLength, 0, 0, aid);

    const WingFrame w = wingFrame();
    s.text(PlanX - 40, PlanY + 80, "0+3200", ValueStyle, wing);
    s.plan(WingCornerX, WingCornerY, 0, w.southEndY, wing);
    s.plan(WingCornerX, WingCornerY, w.backX, w.backY, wing);
    s.plan(w.backX, w.backY, 0, w.backEndY, wing);

    s.text(PlanX - 40, PlanY + 16, "0", ValueStyle, garden);
    s.plan(-9, 22, -40, 22, garden);
    s.plan(-9, 33, -40, 33, garden);
}

// Drafting aids on ignored layers: roof outline, partitions and room names.
void drawPlanNotes(HouseSheet& s) {
    const std::uint8_t aid = code(9, 0), rooms = code(9, 2), walls = code(10, 0);
    const float x1 = -Overhang, y1 = -Overhang;
    const float x2 = BodyWidth + Overhang, y2 = BodyLength + Overhang;
    s.plan(x1, y1, x2, y1, aid, 7, Dashed);
    s.plan(x2, y1, x2, y2, aid, 7, Dashed);
    s.plan(x2, y2, x1, y2, aid, 7, Dashed);
    s.plan(x1, y2, x1, y1, aid, 7, Dashed);
    s.plan(RidgeX, y1, RidgeX, y2, aid, 7, Chain);
    s.plan(0, 45, BodyWidth, 45, walls, OpeningPen);
    s.plan(40, 45, 40, BodyLength, walls, OpeningPen);
    s.plan(0, 18, 20, 18, walls, OpeningPen);
    s.plan(20, 18, 20, 45, walls, OpeningPen);
    s.text(PlanX + 40, PlanY + 20, "居間", NoteStyle, rooms);
    s.text(PlanX + 5, PlanY + 30, "玄関", NoteStyle, rooms);
    s.text(PlanX + 50, PlanY + 80, "台所", NoteStyle, rooms);
    s.text(PlanX + 10, PlanY + 80, "和室", NoteStyle, rooms);
    s.text(PlanX - 45, PlanY + 92, "下屋", NoteStyle, rooms);
}

// Pair 0, west face (2-0): the long wall with the entrance, vertical boundary at the corner.
void drawWestFace(HouseSheet& s) {
    const std::uint8_t l = code(2, 0);
    s.left(0, 0, 0, WallTop, l, BoundaryPen);
    s.left(0, 0, BodyLength, 0, l);
    s.left(0, WallTop, BodyLength, WallTop, l);
    s.left(BodyLength, 0, BodyLength, WallTop, l);
    s.left(0, BaseZ, BodyLength, BaseZ, l);
    s.left(0, BandZ, wingFrame().southEndY, BandZ, l);
    s.leftBox(5, LowSill, 19, LowHead, l);
    s.left(22, 0, 22, DoorHead, l, OpeningPen);
    s.left(22, DoorHead, 32, DoorHead, l, OpeningPen);
    s.left(32, DoorHead, 32, 0, l, OpeningPen);
    s.leftBox(40, LowSill, 54, LowHead, l);
    for (float y : {6.0f, 24.0f, 40.0f, 68.0f, 88.0f})
        s.leftBox(y, HighSill, y + (y == 24.0f ? 8.0f : 12.0f), HighHead, l);
}

// Pair 0, south face (2-8): the gable end with its glass door to the deck.
void drawSouthFace(HouseSheet& s) {
    const std::uint8_t r = code(2, 8);
    s.right(0, 0, 0, WallTop, r, BoundaryPen);
    s.right(0, 0, BodyWidth, 0, r);
    s.right(BodyWidth, 0, BodyWidth, WallTop, r);
    s.right(0, WallTop, BodyWidth, WallTop, r);
    s.right(0, WallTop, RidgeX, RidgeZ, r);
    s.right(RidgeX, RidgeZ, BodyWidth, WallTop, r);
    s.right(0, BaseZ, BodyWidth, BaseZ, r);
    s.right(0, BandZ, BodyWidth, BandZ, r);
    s.rightBox(10, LowSill, 28, LowHead, r);
    s.rightBox(47, BaseZ, 65, DoorHead, r);
    s.right(56, BaseZ, 56, DoorHead, r, OpeningPen);
    s.rightBox(12, HighSill, 26, HighHead, r);
    s.rightBox(49, HighSill, 63, HighHead, r);
    s.rightBox(34, 60, 41, 65, r);
}

// Pairs 1 and 2: the two roof slopes, each placed by a leaning boundary line in the south
// elevation; the west elevation shows the near slope face on. Of the far slope only its
// verge over the south gable can be seen, and that is the pair's two boundary lines.
void drawRoof(HouseSheet& s) {
    const std::uint8_t west = code(2, 1), westTrace = code(2, 9);
    s.left(-Overhang, EaveZ, -Overhang, RidgeZ, west, BoundaryPen);
    s.left(-Overhang, EaveZ, BodyLength + Overhang, EaveZ, west, RoofPen);
    s.left(-Overhang, RidgeZ, BodyLength + Overhang, RidgeZ, west, RoofPen);
    s.left(BodyLength + Overhang, EaveZ, BodyLength + Overhang, RidgeZ, west, RoofPen);
    s.right(-Overhang, EaveZ, RidgeX, RidgeZ, westTrace, BoundaryPen);

    const std::uint8_t east = code(2, 2), eastTrace = code(2, 10);
    s.left(-Overhang, EaveZ, -Overhang, RidgeZ, east, BoundaryPen);
    s.right(BodyWidth + Overhang, EaveZ, RidgeX, RidgeZ, eastTrace, BoundaryPen);
}

// Pair 3: the wing, drawn face on as if it were not turned; the text on 2-B turns it.
void drawWing(HouseSheet& s) {
    const WingFrame w = wingFrame();
    const std::uint8_t l = code(2, 3), r = code(2, 11);
    const float y0 = WingCornerY, d = WingDepth;
    s.left(y0, 0, y0, WingTop, l, BoundaryPen);
    s.left(y0, 0, y0 + d, 0, l);
    s.left(y0, WingTop, y0 + d, WingTop, l);
    s.left(y0, WingFascia, y0 + d, WingFascia, l);
    s.left(y0 + d, 0, y0 + d, WingTop, l);
    s.left(y0, BaseZ, y0 + d, BaseZ, l);
    s.leftBox(y0 + 8, LowSill, y0 + 28, LowHead, l);
    s.left(y0 + 18, LowSill, y0 + 18, LowHead, l, OpeningPen);

    const float x0 = WingCornerX, len = w.length;
    s.text(RightOriginX - 36, GroundY + 35, "15", ValueStyle, r);
    s.right(x0, 0, x0, WingTop, r, BoundaryPen);
    s.right(x0, 0, x0 + len, 0, r);
    s.right(x0, WingTop, x0 + len, WingTop, r);
    s.right(x0, WingFascia, x0 + len, WingFascia, r);
    s.right(x0, BaseZ, x0 + len, BaseZ, r);
    s.rightBox(x0 + 8, LowSill, x0 + 20, LowHead, r);
    s.right(x0 + 26, 0, x0 + 26, DoorHead, r, OpeningPen);
    s.right(x0 + 26, DoorHead, x0 + 36, DoorHead, r, OpeningPen);
    s.right(x0 + 36, DoorHead, x0 + 36, 0, r, OpeningPen);
}

// Group 8: the entrance canopy and step pushed out of the west wall, the deck in front of
// the south wall.
void drawExtrusions(HouseSheet& s) {
    const std::uint8_t canopy = code(8, 0), step = code(8, 1), deck = code(8, 8);
    s.text(LeftOriginX - 45, GroundY + 30, "-1200+1200", ValueStyle, canopy);
    s.leftBox(20, 25, 35, 27, canopy, ExtraPen);
    s.text(LeftOriginX - 45, GroundY - 6, "-900+900", ValueStyle, step);
    s.leftBox(21, 0, 34, 2, step, ExtraPen);
    s.text(RightOriginX + 20, GroundY - 6, "-2500+2500", ValueStyle, deck);
    s.rightBox(5, 0, 70, BaseZ, deck, ExtraPen);
}

void drawTitles(HouseSheet& s) {
    const std::uint8_t notes = code(9, 0), gl = code(9, 1);
    s.line(40, GroundY, 360, GroundY, Chain, ExtraPen, gl);
    s.text(345, GroundY + 2, "GL", NoteStyle, gl);
    s.text(12, 280, "KESTREL サンプル住宅　パース変換用の入力図", TitleStyle, notes);
    s.text(12, 270, "A3・縮尺1:100　グループ9と10は変換に使われない説明です", NoteStyle, notes);
    s.text(LeftOriginX - 105, GroundY - 15, "左側立面図（西面）レイヤ2-0〜2-3", NoteStyle, notes);
    s.text(RightOriginX - 30, GroundY - 15, "右側立面図（南面）レイヤ2-8〜2-B", NoteStyle, notes);
    s.text(PlanX - 50, PlanY - 10, "平面図　レイヤ0-0・0-1（本体の外形はA-0の下書き）", NoteStyle,
           notes);
}

void drawLayerNotes(HouseSheet& s) {
    constexpr std::string_view lines[] = {
        "平面（0-0〜1-F）：文字が高さ。「0+3200」は高さ0から3200までの壁",
        "点（0-0）：平面の原点＝建物の角。点（2-0）と（2-8）：立面の原点",
        "2-0・2-8：本体の西面と南面。ペン3の線が境界線（垂直）",
        "2-1/2-9・2-2/2-A：屋根の二つの流れ。傾いた境界線が勾配",
        "2-3/2-B：下屋。2-Bの文字「15」で15度回して建てる",
        "8-0・8-1：庇と踏み段を奥行き「始め+長さ」で押し出し",
        "8-8：ウッドデッキを南面の手前へ押し出し",
    };
    s.noteLines(185, 125, lines, code(9, 0));
}

} // namespace

JwcComposer composeSampleHouse() {
    HouseSheet s(Places);
    setUpSheet(s);
    nameLayers(s);
    s.placeOrigins();
    drawPlan(s);
    drawPlanNotes(s);
    drawWestFace(s);
    drawSouthFace(s);
    drawRoof(s);
    drawWing(s);
    drawExtrusions(s);
    drawTitles(s);
    drawLayerNotes(s);
    return s.jwc;
}

} // namespace kestrel
