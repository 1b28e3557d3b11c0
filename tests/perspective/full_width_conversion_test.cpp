// Numbers typed in full width convert exactly as their half-width twins do.
#include "conversion_fixture.h"
#include "platform/text_encoding.h"

#include <vector>

namespace kestrel::test {
namespace {

constexpr std::uint8_t Boundary = 3;
// A layer code is the group times 16 plus the layer: 8 * 16 + 0 = 128.
constexpr int ExtrusionLayer = 128; // 8-0

// Texts in UTF-8, composed as the Shift-JIS a drawing holds; nullptr leaves the text out.
struct Texts {
    // The defaults are the half-width twins, so `Texts{}` is the reference drawing and a case
    // overrides only the member it tests.
    const char* height = "0+3000";
    const char* depth = "-1200+1200";
    const char* angle = "15";
};

// A wall on the plan, one pair turned by its angle text, one extruded elevation.
JwcComposer drawingWith(const Texts& t) {
    JwcComposer c = withOrigins(JwcComposer());
    c.point(0, 0, PlanLayer)
        .line(0, 0, 40, 0, 1, 1, PlanLayer)
        .line(40, 0, 40, 30, 1, 1, PlanLayer);
    if (t.height) c.text(0, 0, 10, 0, utf8ToSjis(t.height), 1, PlanLayer);
    c.line(300, 50, 300, 90, 1, Boundary, RightOriginCode)
        .line(300, 90, 340, 90, 1, 1, RightOriginCode)
        .line(100, 50, 100, 90, 1, Boundary, LeftOriginCode)
        .line(60, 90, 100, 90, 1, 1, LeftOriginCode);
    if (t.angle) c.text(300, 40, 310, 40, utf8ToSjis(t.angle), 1, RightOriginCode);
    c.line(60, 50, 60, 70, 1, 1, ExtrusionLayer);
    if (t.depth) c.text(60, 40, 70, 40, utf8ToSjis(t.depth), 1, ExtrusionLayer);
    return c;
}

struct TwinCase {
    const char* name;
    Texts fullWidth;
    Texts without; // the same drawing without the text, which must give other lines
    // The default equals the angle of the reference run, so a case about a drawing text differs
    // from it in that text alone.
    const char* viewAngle = "60";
};

// GoogleTest picks this up by its signature and reports a failing case by name instead of dumping
// the struct's bytes.
void PrintTo(const TwinCase& c, std::ostream* os) {
    *os << c.name;
}

class FullWidthTwin : public ConversionTest, public ::testing::WithParamInterface<TwinCase> {
  protected:
    std::vector<LineRecord> convert(const Texts& t, const char* angle) {
        // Each call converts one drawing alone; without this, those of earlier calls would stay
        // listed and add their lines.
        form.list.clear();
        add(drawingWith(t));
        view(angle, "0", "10000", "1600");
        run();
        EXPECT_TRUE(form.messages.empty());
        const auto& table = ws->model.PerspLineTable;
        // Only the first PerspLineCount entries belong to this run. They are copied because the
        // next run writes the same table.
        return {table.begin(), table.begin() + ws->model.PerspLineCount};
    }
};

// Compares end points in table order and without tolerance, since twins must parse to the same
// number; pen, type and layer are not compared.
bool sameLines(const std::vector<LineRecord>& a, const std::vector<LineRecord>& b) {
    // Also keeps `b[i]` in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2)
            return false;
    return true;
}

TEST_P(FullWidthTwin, GivesExactlyTheLinesOfTheHalfWidthText) {
    const auto half = convert(Texts{}, "60");
    const auto full = convert(GetParam().fullWidth, GetParam().viewAngle);
    const auto without = convert(GetParam().without, "0");
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(half.empty());
    EXPECT_TRUE(sameLines(full, half));
    EXPECT_FALSE(sameLines(without, half)) << "the text makes no difference to the drawing";
}

// A lone first value fills `height`, and omitted members keep their half-width defaults. The last
// two cases leave the drawing alone and pass the full-width text as the view angle.
INSTANTIATE_TEST_SUITE_P(
    Texts, FullWidthTwin,
    ::testing::Values(TwinCase{"height", {"０＋３０００"}, {nullptr}},
                      TwinCase{"heightWithSpaces", {"　０＋３０００"}, {nullptr}},
                      TwinCase{"depth", {.depth = "－１２００＋１２００"}, {.depth = nullptr}},
                      TwinCase{"pairAngle", {.angle = "１５"}, {.angle = nullptr}},
                      TwinCase{"viewAngle", {}, {}, "６０"},
                      TwinCase{"viewAngleWithFullStop", {}, {}, "６０．０"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversionTest, FullWidthViewDistancesReadAsTheirTwins) {
    add(drawingWith(Texts{}));
    view("60", "500", "10000", "1600");
    run();
    // A copy, as the second run overwrites the table.
    const std::vector<LineRecord> half(ws->model.PerspLineTable.begin(),
                                       ws->model.PerspLineTable.begin() + ws->model.PerspLineCount);
    // The drawing stays listed, so only the view texts change; the signed "＋１６００" must read as
    // plain 1600.
    view("60", "５００", "１００００", "＋１６００");
    run();
    // Stops here on a mismatch, before the loop indexes both results by the same count.
    ASSERT_EQ(ws->model.PerspLineCount, static_cast<int>(half.size()));
    for (std::size_t i = 0; i < half.size(); ++i) {
        EXPECT_EQ(result(int(i)).x1, half[i].x1) << i;
        EXPECT_EQ(result(int(i)).y2, half[i].y2) << i;
    }
}

} // namespace
} // namespace kestrel::test
