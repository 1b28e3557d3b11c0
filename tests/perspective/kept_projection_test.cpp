// Re-projecting the kept model: the same lines a fresh execute run gives, without the drawings,
// for every view kind; the horizon of each kind; the view-kind and pitch boxes.
#include "conversion_fixture.h"
#include "drawing/constants.h"
#include "perspective/kept_projection.h"

#include <cmath>
#include <vector>

namespace kestrel::test {
namespace {

struct ViewCase {
    const char* name;
    const char* kind;
    const char* angle;
    const char* eyeHeight;
    const char* pitch;
};

class ReprojectionTest : public ConversionTest, public ::testing::WithParamInterface<ViewCase> {
  protected:
    std::vector<LineRecord> resultLines() const {
        const auto& t = ws->model.PerspLineTable;
        return {t.begin(), t.begin() + ws->model.PerspLineCount};
    }
    void setView(const ViewCase& c) {
        view(c.angle, "0", "10000", c.eyeHeight);
        form.setText(Control::COMBO1, c.kind);
        form.setText(Control::EDIT5, c.pitch);
    }
};

// Two drawings at different ground lines and the horizon: every layer and placing is kept.
TEST_P(ReprojectionTest, GivesTheLinesOfAFreshRunWithoutReadingTheDrawings) {
    form.check1 = true;
    add(planDrawing(5));
    add(planDrawing(3, /*groundY=*/80));
    run();
    const std::vector<LineRecord> before = resultLines();
    ASSERT_EQ(before.size(), 9u);
    setView(GetParam());
    std::filesystem::remove_all(dir); // the kept model needs no file
    ASSERT_TRUE(reprojectResult(*ws, form));
    const std::vector<LineRecord> again = resultLines();
    EXPECT_NE(again, before);

    // A fresh run with the same boxes, from the same drawings written anew.
    std::filesystem::create_directories(dir);
    auto fresh = makeWorkspace();
    std::swap(ws, fresh);
    form.list.clear();
    add(planDrawing(5));
    add(planDrawing(3, 80));
    run();
    EXPECT_EQ(resultLines(), again);
    EXPECT_TRUE(form.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReprojectionTest,
                         ::testing::Values(ViewCase{"twoPoint", "two-point", "30", "5000", "30"},
                                           ViewCase{"bird", "bird", "45", "8000", "40"},
                                           ViewCase{"parallel", "parallel", "45", "1600",
                                                    "35.264"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConversionTest, NothingToReprojectBeforeARunOrAfterADrawingIsShown) {
    add(planDrawing(4));
    EXPECT_FALSE(reprojectResult(*ws, form));
    run();
    EXPECT_TRUE(canReproject(*ws));
    ws->view.ResultShown = 0; // what reading a drawing does
    EXPECT_FALSE(reprojectResult(*ws, form));
}

TEST_F(ConversionTest, RemovingTheDrawingsForgetsTheKeptModel) {
    add(planDrawing(4));
    run();
    ASSERT_FALSE(ws->model.Kept.empty());
    clearResult(ws->model);
    EXPECT_FALSE(canReproject(*ws));
}

// The horizon line (the last line of the first drawing) of each kind, for h = 1600 and
// d = 10000 at a scale of 1.
TEST_F(ConversionTest, EachKindDrawsItsOwnHorizon) {
    form.check1 = true;
    add(planDrawing(2));
    view("60", "0", "10000", "1600");
    run();
    ASSERT_EQ(ws->model.PerspLineCount, 3);
    EXPECT_EQ(result(2).y1, 50 + 1600.0f);

    form.setText(Control::COMBO1, "bird");
    form.setText(Control::EDIT5, "30");
    ASSERT_TRUE(reprojectResult(*ws, form));
    ASSERT_EQ(ws->model.PerspLineCount, 3);
    // The corner stays on the ground line (y 50). Seen from the eye it lies atan(1600 / 10000)
    // = 9.09 degrees below level, 20.91 below the line of sight looking down 30 degrees; so on
    // the picture it is d tan 20.91 = 3820.6 above the centre and the horizon d tan 30 =
    // 5773.5: 1952.9 above the corner.
    EXPECT_NEAR(result(2).y1, 50 + 1952.89f, 0.05);
    EXPECT_EQ(result(2).pen, 3);

    // Parallel rays have no horizon in view: only the drawing's own lines.
    form.setText(Control::COMBO1, "parallel");
    ASSERT_TRUE(reprojectResult(*ws, form));
    EXPECT_EQ(ws->model.PerspLineCount, 2);
    EXPECT_EQ(result(1).pen, 2);
}

TEST_F(ConversionTest, APitchOutOfRangeIsClampedOnlyWhenTheKindTilts) {
    add(planDrawing(2));
    form.setText(Control::EDIT5, "120");
    run();
    EXPECT_EQ(form.text(Control::EDIT5), "120"); // the two-point kind reads no pitch
    form.setText(Control::COMBO1, "bird");
    ASSERT_TRUE(reprojectResult(*ws, form));
    EXPECT_EQ(form.text(Control::EDIT5), "90");
    form.setText(Control::EDIT5, "-4");
    ASSERT_TRUE(reprojectResult(*ws, form));
    EXPECT_EQ(form.text(Control::EDIT5), "0");
}

TEST_F(ConversionTest, AnUnknownKindNameProjectsTheTwoPointPerspective) {
    add(planDrawing(3));
    run();
    const LineRecord twoPoint = result(2);
    form.setText(Control::COMBO1, "fisheye");
    ASSERT_TRUE(reprojectResult(*ws, form));
    EXPECT_EQ(result(2), twoPoint);
}

} // namespace
} // namespace kestrel::test
