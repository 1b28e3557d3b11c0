// Each message of the execute command says where its cause lies, after the design's text.
#include "conversion_fixture.h"

#include <functional>

namespace kestrel::test {
namespace {

// Runs the execute command on one faulty drawing per case and compares the first message's fixed
// text and its place separately. Each case composes its drawing when its test runs, the fixture
// writes and registers it, and the run fills the form's message list. Place strings match exactly,
// so changed coordinates in a drawing need the same change in its expected place.
constexpr std::uint8_t Boundary = 3;

struct PlaceCase {
    const char* name;
    std::function<JwcComposer()> drawing;
    std::string text, place;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class MessagePlaceTest : public ConversionTest, public ::testing::WithParamInterface<PlaceCase> {};

// The ASSERT ends the test when no message came, because indexing an empty list below it would be
// undefined. Later messages are not compared.
TEST_P(MessagePlaceTest, KeepsTheTextAndAddsWhere) {
    add(GetParam().drawing());
    run();
    ASSERT_FALSE(form.messages.empty());
    EXPECT_EQ(form.messages[0].text, GetParam().text);
    EXPECT_EQ(form.messages[0].place, GetParam().place);
}

// Layer codes read as two hex digits, group then layer: 0x2D appears as 2-D, and RightOriginCode
// 40 is 0x28, so 2-8.
const PlaceCase placeCases[] = {
    {"oneLine", [] { return planDrawing(1); }, "JWCデータがありません",
     "直線が 1 本しかありません"},
    {"secondRightOrigin", [] { return planDrawing(3).point(310, 50, RightOriginCode); },
     "原点を示す点が正しくありません（重複かも）",
     "レイヤ 2-8 に点が2つあります: (300, 50) と (310, 50)"},
    {"leftOriginMissing", [] { return planOnly(3).point(300, 50, RightOriginCode); },
     "原点を示す点が正しくありません（重複かも）",
     "レイヤ 2-0 に点がありません（2-8 の点 (300, 50)）"},
    {"leftOriginOffTheGroundLine",
     [] { return planOnly(3).point(300, 50, RightOriginCode).point(100, 50.05f, LeftOriginCode); },
     "原点を示す点が正しくありません（重複かも）",
     "2-0 の点 (100, 50.05) と 2-8 の点 (300, 50) の高さが 0.05 mm "
     "違います（地盤線から外れています）"},
    {"noElevationOrigins", [] { return planOnly(3).point(5, 5, 0x50); }, "原点を示す点がありません",
     "レイヤ 2-8 と 2-0 に点がありません"},
    {"rightMissingLeftOnZero", [] { return planOnly(3).point(100, 0, LeftOriginCode); },
     "原点を示す点がありません", "レイヤ 2-8 に点がありません（2-0 の点 (100, 0)）"},
    {"secondRightBoundaryInPairFive",
     [] {
         // The left layer 0x25 gets one proper boundary, so only the doubled right layer 0x2D can
         // cause the message.
         return planDrawing(3)
             .line(300, 50, 300, 90, 1, Boundary, 0x2D)
             .line(320, 50, 320, 90, 1, Boundary, 0x2D)
             .line(100, 50, 100, 90, 1, Boundary, 0x25);
     },
     "右側立面の境界線が正しくありません（重複かも）",
     "組 2-5/2-D、レイヤ 2-D: ペン3の線が2本あります: (300, 50)-(300, 90) と (320, 50)-(320, 90)"},
    {"horizontalLeftBoundaryInGroupThree",
     [] { return planDrawing(3).line(100, 50, 140, 50, 1, Boundary, 0x32); },
     "左側立面の境界線が正しくありません（重複かも）",
     "組 3-2/3-A、レイヤ 3-2: ペン3の線 (100, 50)-(140, 50) が水平です"},
    {"paperCodeSeven", [] { return planDrawing(3).paperCode(7); }, "用紙の設定が正しくありません",
     "用紙コード 7、用紙の幅 420、グループ0の縮尺 1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MessagePlaceTest, ::testing::ValuesIn(placeCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel::test
