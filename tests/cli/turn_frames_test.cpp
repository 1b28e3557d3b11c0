// kestrel-cli render --result --turn: one picture per angle, each the very picture a single
// render at that angle gives, or one PDF page per angle; bad turns refused with status 2.
#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

int count(const std::string& s, const std::string& what) {
    int n = 0;
    // Moving on by one character from each hit is what ends the loop: find gives npos once nothing
    // is left.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The two literals are joined at compile time, so KESTREL_SOURCE_DIR has to be defined as a string
// literal.
const std::string SampleHouse = KESTREL_SOURCE_DIR "/samples/sample-house.jwc";

class TurnFramesTest : public ::testing::Test {
  protected:
    // The streams are kept outside the folder, so that it holds only the frames.
    int render(std::vector<std::string> args) {
        args.insert(args.begin(), "render");
        const test::CliRun run = test::runCli(dir, args, streams.path());
        // Each call replaces the text of the one before, so err explains only the latest render.
        err = run.err;
        return run.status;
    }
    std::vector<std::string> filesMade() const {
        std::vector<std::string> names;
        // The file name turns into a std::string by itself only where paths are stored as char, as
        // on POSIX systems.
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        // A directory is walked in no particular order; sorted names can be compared with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // dir below is initialised from folder, so folder must come first.
    test::TempFolder folder{"turn"}, streams{"turn-io"};
    fs::path dir = folder.path();
    std::string err;
};

TEST_F(TurnFramesTest, EachFrameIsTheSingleRenderAtItsAngle) {
    ASSERT_EQ(render({"--result", "--horizon", "--turn=20:60:20", "-o", "frames.png", SampleHouse}),
              0)
        << err;
    // Both ends of the turn count: 20, 40 and 60 make (60 - 20) / 20 + 1 = 3 frames, numbered from
    // 000 before the extension. The folder is listed before one.png is made, which would otherwise
    // be among the names.
    EXPECT_EQ(filesMade(),
              (std::vector<std::string>{"frames-000.png", "frames-001.png", "frames-002.png"}));
    const char* angles[] = {"20", "40", "60"};
    for (int i = 0; i < 3; ++i) {
        // one.png is overwritten on every pass. Stopping at a failed render keeps a frame from
        // being compared with the picture of the previous angle.
        ASSERT_EQ(
            render({"--result", "--horizon", "--angle", angles[i], "-o", "one.png", SampleHouse}),
            0);
        const std::string frame = "frames-00" + std::to_string(i) + ".png";
        EXPECT_EQ(test::fileContents(dir / frame), test::fileContents(dir / "one.png")) << frame;
    }
    // Comparing each frame with its single render would also succeed if the angle had no effect on
    // either, so two frames must differ from one another.
    EXPECT_NE(test::fileContents(dir / "frames-000.png"),
              test::fileContents(dir / "frames-001.png"));
}

TEST_F(TurnFramesTest, ATurnDownwardsAndTheOtherKindsWork) {
    // The step stays positive when the turn goes down; the order of the ends gives the direction.
    // 90:0:45 is 90, 45 and 0, which makes b-002 the frame at 0 degrees.
    ASSERT_EQ(render({"--result", "--view=bird", "--eye-height=12000", "--turn", "90:0:45", "-o",
                      "b.svg", SampleHouse}),
              0)
        << err;
    EXPECT_EQ(filesMade(), (std::vector<std::string>{"b-000.svg", "b-001.svg", "b-002.svg"}));
    // Turn frames are the preview's pictures, as --screen draws them.
    ASSERT_EQ(render({"--screen", "--result", "--view=bird", "--eye-height=12000", "--angle=0",
                      "-o", "zero.svg", SampleHouse}),
              0);
    EXPECT_EQ(test::fileContents(dir / "b-002.svg"), test::fileContents(dir / "zero.svg"));
}

// --size and --fit frame every picture as they frame a single one.
TEST_F(TurnFramesTest, SizeAndFitApplyToEveryFrame) {
    // 30:50:20 gives two frames, and the second is compared: the one that would show options
    // applied to the first picture only.
    ASSERT_EQ(render({"--result", "--size=320x200", "--fit", "--turn=30:50:20", "-o", "f.png",
                      SampleHouse}),
              0)
        << err;
    ASSERT_EQ(
        render({"--result", "--size=320x200", "--fit", "--angle=50", "-o", "one.png", SampleHouse}),
        0);
    EXPECT_EQ(test::fileContents(dir / "f-001.png"), test::fileContents(dir / "one.png"));
    // A turn whose ends are equal is allowed and gives a single frame, f-000, whatever the step.
    ASSERT_EQ(render({"--result", "--fit", "--turn=30:30:1", "-o", "f.svg", SampleHouse}), 0);
    ASSERT_EQ(render({"--result", "--fit", "--angle=30", "-o", "one.svg", SampleHouse}), 0);
    EXPECT_EQ(test::fileContents(dir / "f-000.svg"), test::fileContents(dir / "one.svg"));
}

TEST_F(TurnFramesTest, APdfHoldsOnePagePerAngle) {
    ASSERT_EQ(render({"--result", "--turn=0:90:10", "-o", "turn.pdf", SampleHouse}), 0) << err;
    // A PDF gathers all the angles in one file under the name given, without a frame number.
    EXPECT_EQ(filesMade(), std::vector<std::string>{"turn.pdf"});
    const std::string pdf = test::fileContents(dir / "turn.pdf");
    // From 0 to 90 by 10 there are 90 / 10 + 1 = 10 pages. Subtracting removes the "/Type /Pages"
    // nodes, which the shorter text matches as well.
    EXPECT_EQ(count(pdf, "/Type /Page") - count(pdf, "/Type /Pages"), 10);
}

// --fit with --turn: the building's extent changes a great deal from 0 to 90 degrees, so each
// frame must be framed on its own lines, never on the first frame's or the sheet.
struct FittedTurn {
    const char* name;
    // With its dot: it is appended to the names as it stands and so also selects the kind of
    // picture.
    const char* extension;
    std::vector<std::string> look; // options every frame and every single render share
};

class FittedTurnTest : public TurnFramesTest, public ::testing::WithParamInterface<FittedTurn> {
  protected:
    // Renders one angle on its own and returns the file's bytes. The prefix keeps the fitted and
    // the whole picture of an angle apart, and both apart from the f-00N frames. A failed render
    // is noted with EXPECT, because ASSERT cannot be used in a function that returns a value.
    std::string single(const std::string& angle, bool fit) {
        const std::string name =
            std::string(fit ? "fit-" : "whole-") + angle + GetParam().extension;
        std::vector<std::string> args = {"--result", "--angle=" + angle, "-o", name};
        if (fit) args.push_back("--fit");
        args.insert(args.end(), GetParam().look.begin(), GetParam().look.end());
        args.push_back(ExampleHouse);
        EXPECT_EQ(render(args), 0) << err;
        return test::fileContents(dir / name);
    }
    const std::string ExampleHouse = KESTREL_SOURCE_DIR "/samples/example-l-house.jwc";
};

TEST_P(FittedTurnTest, EveryFrameIsTheFittedSingleRenderAtItsAngle) {
    const std::string ext = GetParam().extension;
    // The turn must give the angles listed below in the same order, since frame i is compared with
    // angles[i].
    std::vector<std::string> args = {"--result", "--fit", "--turn=0:90:45", "-o", "f" + ext};
    args.insert(args.end(), GetParam().look.begin(), GetParam().look.end());
    args.push_back(ExampleHouse);
    ASSERT_EQ(render(args), 0) << err;
    const char* angles[] = {"0", "45", "90"};
    for (int i = 0; i < 3; ++i) {
        const std::string frame = test::fileContents(dir / ("f-00" + std::to_string(i) + ext));
        // An empty frame would equal a single render that is empty too, so it is ruled out before
        // the comparison.
        ASSERT_FALSE(frame.empty()) << "frame " << i;
        EXPECT_EQ(frame, single(angles[i], /*fit=*/true)) << "frame " << i;
        // Shows that --fit changes the picture at this very angle. Without it the test would also
        // pass if both the turn and the single render ignored the option.
        EXPECT_NE(frame, single(angles[i], /*fit=*/false)) << "frame " << i << " is not fitted";
    }
}

// The looks vary what fitting depends on: a wide and a tall picture, a horizon line, a view from
// above, hidden lines taken out, and SVG beside PNG.
INSTANTIATE_TEST_SUITE_P(
    Looks, FittedTurnTest,
    ::testing::Values(FittedTurn{"preview", ".png", {}},
                      FittedTurn{"fullHd", ".png", {"--size=1920x1080"}},
                      FittedTurn{"tall", ".png", {"--size=300x900", "--horizon"}},
                      FittedTurn{"birdsEye", ".png", {"--view=bird", "--eye-height=12000"}},
                      FittedTurn{"hiddenLinesRemoved", ".png", {"--hidden-lines=remove"}},
                      FittedTurn{"svg", ".svg", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadTurn {
    const char* name;
    std::vector<std::string> args;
    const char* errorContains;
    // Cases that leave this out expect the one-line message; the first two in the list set it to
    // false.
    bool badValue = true; // said in one line; a call wrong as a whole also shows the usage
};

class BadTurnTest : public TurnFramesTest, public ::testing::WithParamInterface<BadTurn> {};

TEST_P(BadTurnTest, GivesStatusTwoAndWritesNothing) {
    std::vector<std::string> args = GetParam().args;
    args.push_back(SampleHouse);
    EXPECT_EQ(render(args), 2);
    EXPECT_NE(err.find(GetParam().errorContains), std::string::npos) << err;
    // The comparison works both ways: a bad value must give exactly one line, and a call wrong as
    // a whole must not give exactly one.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n') == 1, GetParam().badValue) << err;
    // The whole folder is checked, so a numbered frame left behind is noticed as well as a file of
    // the name asked for. This works because the streams are kept elsewhere.
    EXPECT_TRUE(filesMade().empty());
}

// "-o -" names standard output, which cannot hold several pictures, so it is refused as if no file
// had been given. In tooManyFrames each number is acceptable alone, but 90 / 0.01 + 1 = 9001
// frames exceed the 1000 named in the message. A step of zero would never reach the other end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTurnTest,
    ::testing::Values(
        BadTurn{"withoutResult", {"--turn=0:90:10", "-o", "f.png"}, "--turn needs --result", false},
        BadTurn{"toStandardOutput", {"--result", "--turn=0:90:10", "-o", "-"}, "needs -o", false},
        BadTurn{"twoNumbers", {"--result", "--turn=0:90", "-o", "f.png"}, "FROM:TO:STEP"},
        BadTurn{"notANumber", {"--result", "--turn=0:ninety:5", "-o", "f.png"}, "FROM:TO:STEP"},
        BadTurn{"empty", {"--result", "--turn=", "-o", "f.png"}, "FROM:TO:STEP"},
        BadTurn{"beyondNinety", {"--result", "--turn=0:120:10", "-o", "f.png"}, "0 to 90"},
        BadTurn{"belowZero", {"--result", "--turn=-10:30:10", "-o", "f.png"}, "0 to 90"},
        BadTurn{"stepZero", {"--result", "--turn=0:90:0", "-o", "f.png"}, "step"},
        BadTurn{"tooManyFrames", {"--result", "--turn=0:90:0.01", "-o", "f.png"}, "1000"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
