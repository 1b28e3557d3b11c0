// The faces that hide lines are kept with a converted drawing exactly when a frame may still
// want them: always in a window, whose hidden-line control can change after the run, and in
// a batch run only when its fixed mode hides lines. The lines of the result never change.
#include "conversion_fixture.h"
#include "platform/batch_form.h"

#include <sstream>

namespace kestrel::test {
namespace {

struct FacesCase {
    const char* name;
    bool batch; // a BatchForm, whose mode is fixed for the run, instead of a window-like form
    HiddenLines mode;
    bool facesKept;
};

std::ostream& operator<<(std::ostream& os, const FacesCase& c) {
    return os << c.name;
}

class KeptFacesTest : public ConversionTest, public ::testing::WithParamInterface<FacesCase> {
  protected:
    // Walls from 0 to 10 high: each plan line sweeps a face.
    void runWalls(Form& f) {
        add(withOrigins(planOnly(3, "0+10")));
        BUTTON10_ON(*ws, f);
    }
};

TEST_P(KeptFacesTest, KeepsFacesOnlyWhenAFrameMayHideLines) {
    const FacesCase& c = GetParam();
    std::ostringstream err;
    BatchOptions options;
    options.hiddenLines = c.mode;
    options.inputs = {(dir / "d0.jwc").string()};
    BatchForm batch(options, err);
    form.hidden = c.mode;
    Form& f = c.batch ? static_cast<Form&>(batch) : form;
    runWalls(f);
    ASSERT_EQ(ws->model.Kept.size(), 1u) << err.str();
    EXPECT_EQ(!ws->model.KeptFaces.empty(), c.facesKept);
    EXPECT_EQ(ws->model.Kept[0].faceCount, static_cast<int>(ws->model.KeptFaces.size()));
    EXPECT_GT(ws->model.PerspLineCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, KeptFacesTest,
    ::testing::Values(FacesCase{"WindowShowing", false, HiddenLines::show, true},
                      FacesCase{"WindowRemoving", false, HiddenLines::remove, true},
                      FacesCase{"BatchShowing", true, HiddenLines::show, false},
                      FacesCase{"BatchRemoving", true, HiddenLines::remove, true},
                      FacesCase{"BatchDashed", true, HiddenLines::dashed, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch run that builds no faces writes the same lines as a window run that builds them.
TEST_F(ConversionTest, ResultWithoutKeptFacesIsTheSame) {
    add(withOrigins(planOnly(3, "0+10")));
    run();
    ASSERT_FALSE(ws->model.KeptFaces.empty());
    const std::vector<LineRecord> window(ws->model.PerspLineTable.begin(),
                                         ws->model.PerspLineTable.begin() +
                                             ws->model.PerspLineCount);
    std::ostringstream err;
    BatchOptions options;
    options.inputs = {(dir / "d0.jwc").string()};
    BatchForm batch(options, err);
    BUTTON10_ON(*ws, batch);
    ASSERT_TRUE(ws->model.KeptFaces.empty());
    const std::vector<LineRecord> batchLines(ws->model.PerspLineTable.begin(),
                                             ws->model.PerspLineTable.begin() +
                                                 ws->model.PerspLineCount);
    EXPECT_EQ(batchLines, window);
}

} // namespace
} // namespace kestrel::test
