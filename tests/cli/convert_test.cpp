// kestrel-cli convert from end to end: a composed house drawing converted by the built program,
// its output read back and checked against the perspective worked out by hand.
#include "drawing/jwc_composer.h"
#include "drawing/jwc_reader.h"
#include "drawing/workspace.h"

#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t Pen3 = 3; // boundary lines

// The sheet: plan origin (50, 200) on 0-0; elevation origins (250, 50) on 2-8 and (150, 50)
// on 2-0, so the ground line is y = 50. A3, 420 wide, group 0 at 1:100: 100 mm per unit.
//
// Pair 0 (2-0 / 2-8): both boundary lines upright through the origins, so its right-side
// face lies in the plane Y = 0 and its left-side face in X = 0.
// Pair 1 (2-1 / 2-9): the right-side boundary line upright at x = 330 (the left-side face
// at X = 80); the left-side boundary line leans 10 to the left over 30 of height, so the
// right-side face recedes: Y = (y - 50) / 3.
// Pair 2 (2-2 / 2-A), turned by 90 degrees about its corner (X, Y) = (80, 60): its
// right-side line, 20 long along the elevation, runs along +Y after turning.
// Plan: two walls 0+2500 on 0-0 and an eave line at 2500 on 0-1. Extrusion: one left-side
// elevation line on 8-0, pushed from X = 0 to 80.
JwcComposer house() {
    JwcComposer c;
    c.groupScale(0, 100);
    c.point(50, 200, 0).point(250, 50, 40).point(150, 50, 32);
    c.text(50, 190, 60, 190, "0+2500", 1, 0).text(50, 270, 60, 270, "2500", 1, 1);
    c.text(330, 40, 340, 40, "90", 1, 42).text(120, 90, 130, 90, "0+8000", 1, 128);
    c.line(50, 200, 130, 200, 1, 1, 0).line(50, 200, 50, 260, 1, 1, 0);
    c.line(50, 260, 130, 260, 1, 1, 1);
    c.line(250, 50, 250, 80, 1, Pen3, 40).line(260, 50, 260, 70, 1, 1, 40);
    c.line(150, 50, 150, 80, 1, Pen3, 32).line(140, 50, 140, 75, 1, 1, 32);
    c.line(330, 50, 330, 80, 1, Pen3, 41).line(250, 80, 330, 80, 1, 1, 41);
    c.line(150, 50, 140, 80, 1, Pen3, 33);
    c.line(330, 50, 330, 70, 1, Pen3, 42).line(330, 70, 350, 70, 1, 1, 42);
    c.line(90, 50, 90, 70, 1, Pen3, 34);
    c.line(150, 80, 120, 80, 1, 1, 128);
    return c;
}

struct Segment {
    double x1, y1, z1, x2, y2, z2;
};
enum class Direction { X, Y, Upright, Other };
struct Expected {
    Segment s;
    Direction along;
};

// The house's model segments in the order the builders make them, worked out from the
// drawing above: faces pair by pair in line order, then the plan, then the extrusion.
const std::vector<Expected> houseModel = {
    {{0, 0, 0, 0, 0, 30}, Direction::Upright},     // pair 0: right boundary line
    {{10, 0, 0, 10, 0, 20}, Direction::Upright},   // pair 0: right-side line at x 260
    {{0, 0, 0, 0, 0, 30}, Direction::Upright},     // pair 0: left boundary line
    {{0, 10, 0, 0, 10, 25}, Direction::Upright},   // pair 0: left-side line at x 140
    {{80, 0, 0, 80, 10, 30}, Direction::Other},    // pair 1: right boundary on the slope
    {{0, 10, 30, 80, 10, 30}, Direction::X},       // pair 1: top of the receding face
    {{80, 0, 0, 80, 10, 30}, Direction::Other},    // pair 1: left boundary line
    {{80, 60, 0, 80, 60, 20}, Direction::Upright}, // pair 2: corner edge
    {{80, 60, 20, 80, 80, 20}, Direction::Y},      // pair 2: turned line
    {{80, 60, 0, 80, 60, 20}, Direction::Upright}, // pair 2: corner edge again
    {{0, 0, 0, 80, 0, 0}, Direction::X},           // wall along x: bottom
    {{0, 0, 25, 80, 0, 25}, Direction::X},         //   top
    {{0, 0, 0, 0, 0, 25}, Direction::Upright},     //   edges
    {{80, 0, 0, 80, 0, 25}, Direction::Upright},   //
    {{0, 0, 0, 0, 60, 0}, Direction::Y},           // wall along y: bottom
    {{0, 0, 25, 0, 60, 25}, Direction::Y},         //   top
    {{0, 0, 0, 0, 0, 25}, Direction::Upright},     //   edges
    {{0, 60, 0, 0, 60, 25}, Direction::Upright},   //
    {{0, 60, 25, 80, 60, 25}, Direction::X},       // eave
    {{0, 0, 30, 0, 30, 30}, Direction::Y},         // extrusion: at the start depth
    {{0, 0, 30, 80, 0, 30}, Direction::X},         //   edges swept
    {{0, 30, 30, 80, 30, 30}, Direction::X},       //
    {{80, 0, 30, 80, 30, 30}, Direction::Y},       //   at the end depth
};

// The view of the house test, in drawing units: 30 degrees, D 1000 mm, d 10000 mm, h 1600 mm.
constexpr double Theta = 30 * 3.14159265358979 / 180;
constexpr double D = 10, d = 100, h = 16, X0 = 250, Y0 = 50;

void project(double X, double Y, double Z, double& x, double& y) {
    const double Xr = X * std::cos(Theta) - Y * std::sin(Theta);
    const double Yr = X * std::sin(Theta) + Y * std::cos(Theta);
    const double f = d / (d + D + Yr);
    x = Xr * f + X0;
    y = (Z - h) * f + h + Y0;
}

// Where a drawn line, extended, crosses the horizon y = Y0 + h.
double horizonCrossing(const LineRecord& r) {
    return r.x1 + (Y0 + h - r.y1) * (r.x2 - r.x1) / (r.y2 - r.y1);
}

class ConvertCommandTest : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const JwcComposer& c) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(c.writeFile(path));
        return path;
    }

    // Runs kestrel-cli convert in the test's folder with the arguments as given.
    test::CliRun convert(std::vector<std::string> args) {
        args.insert(args.begin(), "convert");
        return test::runCli(dir, args);
    }

    // Reads a converted drawing back as the program itself reads drawings.
    std::unique_ptr<Workspace> readBack(const std::string& name) {
        auto ws = makeWorkspace();
        int overflow = 0;
        READFIRST((dir / name).string(), ws->drawing, ws->drawing.FileVariant, overflow);
        EXPECT_EQ(ws->drawing.FileVariant, 0);
        EXPECT_EQ(overflow, 0);
        return ws;
    }

    test::TempFolder folder{"convert"};
    const fs::path& dir = folder.path();
};

TEST_F(ConvertCommandTest, HouseBecomesATwoPointPerspective) {
    write("house.jwc", house());
    const test::CliRun run =
        convert({"--angle=30", "--distance", "1000", "--horizon", "-o", "persp.jwc", "house.jwc"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto ws = readBack("persp.jwc");
    const DrawingTables& t = ws->drawing;
    const int n = static_cast<int>(houseModel.size());
    ASSERT_EQ(t.LineLast, n); // the model's lines and the horizon
    EXPECT_EQ(t.HeaderLines[1].substr(0, 19), "30,1000,10000,1600 ");

    for (int i = 0; i < n; ++i) {
        const Segment& s = houseModel[i].s;
        const LineRecord& r = t.LineTable[i];
        double x1, y1, x2, y2;
        project(s.x1, s.y1, s.z1, x1, y1);
        project(s.x2, s.y2, s.z2, x2, y2);
        EXPECT_NEAR(r.x1, x1, 1e-3) << "line " << i;
        EXPECT_NEAR(r.y1, y1, 1e-3) << "line " << i;
        EXPECT_NEAR(r.x2, x2, 1e-3) << "line " << i;
        EXPECT_NEAR(r.y2, y2, 1e-3) << "line " << i;
        EXPECT_EQ(r.pen, 2) << "line " << i;
        EXPECT_EQ(r.layer, 1) << "line " << i;
        EXPECT_EQ(r.lineType, 1) << "line " << i;
    }
    const LineRecord& horizon = t.LineTable[n];
    EXPECT_EQ(horizon.pen, 3);
    EXPECT_EQ(horizon.layer, 0);
    EXPECT_FLOAT_EQ(horizon.x1, 0);
    EXPECT_FLOAT_EQ(horizon.x2, 420);
    EXPECT_FLOAT_EQ(horizon.y1, Y0 + h);
    EXPECT_FLOAT_EQ(horizon.y2, Y0 + h);
}

// Lines along model X meet on the horizon at RightOriginX + d cot(theta), lines along Y at
// RightOriginX - d tan(theta), and upright lines stay upright.
TEST_F(ConvertCommandTest, ParallelLinesMeetAtTheVanishingPoints) {
    write("house.jwc", house());
    ASSERT_EQ(convert({"--angle", "30", "--distance=1000", "-o", "persp.jwc", "house.jwc"}).status,
              0);
    const auto ws = readBack("persp.jwc");
    const double vanishX = X0 + d / std::tan(Theta), vanishY = X0 - d * std::tan(Theta);
    int checked = 0;
    for (std::size_t i = 0; i < houseModel.size(); ++i) {
        const LineRecord& r = ws->drawing.LineTable[i];
        switch (houseModel[i].along) {
        case Direction::X:
            EXPECT_NEAR(horizonCrossing(r), vanishX, 1e-2) << i;
            break;
        case Direction::Y:
            EXPECT_NEAR(horizonCrossing(r), vanishY, 1e-2) << i;
            break;
        case Direction::Upright:
            EXPECT_NEAR(r.x1, r.x2, 1e-4) << i;
            break;
        case Direction::Other:
            continue;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 21);
}

TEST_F(ConvertCommandTest, FailedDrawingGivesStatusOneAndTheOthersAreSaved) {
    write("house.jwc", house());
    JwcComposer bad = house();
    bad.point(260, 50, 40); // a second right-side origin
    const std::string badPath = write("bad.jwc", bad);
    const test::CliRun run = convert({"-o", "persp.jwc", "house.jwc", "bad.jwc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, badPath + ": 原点を示す点が正しくありません（重複かも） レイヤ 2-8 "
                                 "に点が2つあります: (250, 50) と (260, 50)\n");
    const auto ws = readBack("persp.jwc");
    EXPECT_EQ(ws->drawing.LineLast, static_cast<int>(houseModel.size()) - 1);
}

TEST_F(ConvertCommandTest, SeveralDrawingsGoOntoTheirOwnLayers) {
    write("a.jwc", house());
    write("b.jwc", house());
    ASSERT_EQ(convert({"-o", "persp.jwc", "a.jwc", "b.jwc"}).status, 0);
    const auto ws = readBack("persp.jwc");
    const int n = static_cast<int>(houseModel.size());
    ASSERT_EQ(ws->drawing.LineLast, 2 * n - 1);
    EXPECT_EQ(ws->drawing.LineTable[n - 1].layer, 1);
    EXPECT_EQ(ws->drawing.LineTable[n].layer, 2);
    EXPECT_EQ(ws->drawing.LineTable[2 * n - 1].layer, 2);
}

// The texts go in exactly as typed, and what the execute command clamps is what is saved.
TEST_F(ConvertCommandTest, OptionTextsAsTypedAndClamped) {
    write("house.jwc", house());
    ASSERT_EQ(
        convert({"--angle", "-5", "--distance", "", "--eye-height=abc", "-o", "p.jwc", "house.jwc"})
            .status,
        0);
    EXPECT_EQ(readBack("p.jwc")->drawing.HeaderLines[1].substr(0, 14), "0,,10000,abc  ");
}

// A linked folder before ".." is followed as the system follows it, for inputs and output.
TEST_F(ConvertCommandTest, NamesThroughALinkedFolderAreTheFilesTheSystemFinds) {
    fs::create_directories(dir / "real" / "sub");
    fs::create_directory_symlink(dir / "real" / "sub", dir / "link");
    write("real/house.jwc", house());
    const test::CliRun run = convert({"-o", "link/../p.jwc", "link/../house.jwc"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "real" / "p.jwc"));
    EXPECT_FALSE(fs::exists(dir / "p.jwc"));
}

struct BadCall {
    const char* name;
    std::vector<std::string> args;
    const char* errorContains;
};

class ConvertArgumentTest : public ConvertCommandTest,
                            public ::testing::WithParamInterface<BadCall> {};

TEST_P(ConvertArgumentTest, GivesStatusTwoAndWritesNothing) {
    write("house.jwc", house());
    const test::CliRun run = convert(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().errorContains), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "p.jwc"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertArgumentTest,
    ::testing::Values(
        BadCall{"unknownOption", {"--zoom", "2", "-o", "p.jwc", "house.jwc"}, "--zoom"},
        BadCall{"noOutput", {"house.jwc"}, "-o"}, BadCall{"noInput", {"-o", "p.jwc"}, "usage"},
        BadCall{"valueMissing", {"-o", "p.jwc", "house.jwc", "--angle"}, "--angle"},
        BadCall{"missingDrawing", {"-o", "p.jwc", "nowhere.jwc"}, "/nowhere.jwc: "},
        BadCall{"emptyDrawingName", {"-o", "p.jwc", "house.jwc", ""}, "empty file name"},
        BadCall{"unwritableOutput",
                {"-o", "no/such/p.jwc", "house.jwc"},
                "/no/such/p.jwc: ファイルを保存できません（フォルダがありません）："},
        BadCall{"elevenDrawings",
                {"-o", "p.jwc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                "10"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
