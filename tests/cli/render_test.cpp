// kestrel-cli render from end to end: the built program's pictures, messages and exit status.
#include "drawing/jwc_composer.h"
#include "platform/text_encoding.h"

#include "cli_runner.h"
#include "composed_drawings.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// A3 sheet, 420 wide: the full view maps x to 1.5 x device pixels, so x = 100 lies at 150
// and x = 200 at 300; the SVG puts a line on the middle of its pixel, 0.5 further.
JwcComposer drawingWithUprightLineAt(float x) {
    JwcComposer c;
    // Both ends share x, so the polyline's first point has the same x whichever end is written
    // first: "150.5," for x = 100.
    c.line(x, 50, x, 250, 1, 2, 0); // pen 2: white
    c.textStyle(5, 4, 0, 70, 0);    // 7 mm characters: 9 pixels in the full view
    c.text(20, 20, 60, 20, utf8ToSjis("居間"), 5, 0);
    return c;
}

int count(const std::string& s, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches are counted too.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

class RenderCommandTest : public testing::Test {
  protected:
    // ASSERT needs a function returning void, and a failure leaves only this helper: the test goes
    // on and then fails at the render for want of its drawing.
    void write(const std::string& name, const JwcComposer& c) {
        ASSERT_TRUE(c.writeFile((dir / name).string()));
    }

    // Runs kestrel-cli render in the test's folder; standard output goes to stdout.bin.
    test::CliRun render(std::vector<std::string> args) {
        // args is the method's own copy, so putting the command in front leaves a parameter's list
        // as it was.
        args.insert(args.begin(), "render");
        return test::runCli(dir, args);
    }

    test::TempFolder folder{"render"};
    const fs::path& dir = folder.path();
};

// PNG: the signature, then the IHDR chunk with width and height as big-endian 32-bit words.
void expectPreviewSizedPng(const std::string& png) {
    // The words read below reach byte 23. Returning here keeps a short or missing picture from
    // being indexed past its end.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto word = [&](std::size_t at) {
        // char may be signed, so each byte passes through uint8_t before it is widened. The height
        // 448 is the bytes 0, 0, 1 and 192: 256 + 192. Taken as a signed char, 192 would become
        // -64 and set all the high bits.
        return (std::uint32_t(std::uint8_t(png[at])) << 24) | (std::uint8_t(png[at + 1]) << 16) |
               (std::uint8_t(png[at + 2]) << 8) | std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(word(16), 630u);
    EXPECT_EQ(word(20), 448u);
}

TEST_F(RenderCommandTest, PngIsThePreviewsOwnPicture) {
    write("a.jwc", drawingWithUprightLineAt(100));
    const test::CliRun run = render({"-o", "a.png", "a.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Messages about a drawing begin with its name and a colon, so this says that nothing was
    // reported about a.jwc; other output on standard error would not fail it.
    EXPECT_EQ(run.err.find("a.jwc:"), std::string::npos) << run.err;
    expectPreviewSizedPng(test::fileContents(dir / "a.png"));
}

TEST_F(RenderCommandTest, SvgShowsTheLastDrawingWhereThePreviewPutsIt) {
    write("a.jwc", drawingWithUprightLineAt(100));
    write("b.jwc", drawingWithUprightLineAt(200));
    // The capitals in view.SVG check that the kind of picture is chosen without regard to case.
    // b.jwc comes last, so its line is the one expected.
    const test::CliRun run = render({"--screen", "-o", "view.SVG", "a.jwc", "b.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string svg = test::fileContents(dir / "view.SVG");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 630 448\""), std::string::npos);
    // 200 * 1.5 + 0.5 = 300.5. The opening quote ties the match to a polyline's first point, and
    // the comma ends the number, so a longer one such as 300.55 does not match.
    EXPECT_NE(svg.find("points=\"300.5,"), std::string::npos) << "b's line at x = 200";
    EXPECT_EQ(svg.find("points=\"150.5,"), std::string::npos) << "a is not drawn";
    EXPECT_NE(svg.find("居間"), std::string::npos) << "the Shift-JIS text, decoded";
}

TEST_F(RenderCommandTest, ADrawingNamedTwiceIsShownAsReadLast) {
    write("a.jwc", drawingWithUprightLineAt(100));
    write("b.jwc", drawingWithUprightLineAt(200));
    // The third name spells the first file differently. If it were taken for another drawing or
    // dropped as a repeat, the order of a and b could come out wrong; a has to be last, so 150.5
    // is present and 300.5 is not.
    const test::CliRun run = render({"--screen", "--output=view.svg", "a.jwc", "b.jwc", "./a.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string svg = test::fileContents(dir / "view.svg");
    EXPECT_NE(svg.find("points=\"150.5,"), std::string::npos);
    EXPECT_EQ(svg.find("points=\"300.5,"), std::string::npos);
}

TEST_F(RenderCommandTest, PdfIsOnePage) {
    write("a.jwc", drawingWithUprightLineAt(100));
    const test::CliRun run = render({"-o", "a.pdf", "a.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string pdf = test::fileContents(dir / "a.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // "/Type /Page" also matches the start of "/Type /Pages", the node that lists the pages. With
    // one page and one such node the counts are 2 and 1, which leaves 1.
    EXPECT_EQ(count(pdf, "/Type /Page") - count(pdf, "/Type /Pages"), 1);
}

TEST_F(RenderCommandTest, WithoutOutputThePngGoesToStandardOutput) {
    write("a.jwc", drawingWithUprightLineAt(100));
    const test::CliRun run = render({"a.jwc"});
    EXPECT_EQ(run.status, 0) << run.err;
    // With no -o the picture must arrive in the redirected stream whole, with its line-end bytes
    // unaltered; the signature check would catch a change to them.
    expectPreviewSizedPng(test::fileContents(dir / "stdout.bin"));
}

TEST_F(RenderCommandTest, AFileThatIsNoDrawingIsSaidAndShown) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the program opens it.
    std::ofstream(dir / "notes.jwc") << "not a drawing at all, just some words";
    const test::CliRun run = render({"-o", "n.png", "notes.jwc"});
    // Status 1 means that the call was sound but a drawing was not. Unlike status 2, it still
    // comes with a picture, checked at the end of the test.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find((dir / "notes.jwc").string() + ": ｊｗｃファイルではありません"),
              std::string::npos)
        << run.err;
    expectPreviewSizedPng(test::fileContents(dir / "n.png"));
}

TEST_F(RenderCommandTest, ResultShowsThePerspectiveAndTheHorizonOnlyWhenAsked) {
    write("house.jwc", test::smallestHouse());
    const test::CliRun plain =
        render({"--screen", "--result", "--angle=30", "-o", "p.svg", "house.jwc"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    const std::string svg = test::fileContents(dir / "p.svg");
    // Only the result is in the document: lines of pen 2 in white, none of the drawing's own
    // pen-1 cyan, and the horizon line (pen 3, green) only with --horizon.
    EXPECT_GT(count(svg, "<polyline"), 3);
    EXPECT_NE(svg.find("stroke=\"#ffffff\""), std::string::npos);
    EXPECT_EQ(svg.find("stroke=\"#00ffff\""), std::string::npos);
    EXPECT_EQ(svg.find("stroke=\"#00ff00\""), std::string::npos);
    const test::CliRun horizon =
        render({"--screen", "--result", "--horizon", "-o", "h.svg", "house.jwc"});
    EXPECT_EQ(horizon.status, 0) << horizon.err;
    const std::string withHorizon = test::fileContents(dir / "h.svg");
    EXPECT_NE(withHorizon.find("stroke=\"#00ff00\""), std::string::npos);
    // The horizon may add one polyline and no more. This run gives no --angle while the first asks
    // for 30, so the sum holds only as long as the house gives the same number of lines at both
    // angles.
    EXPECT_EQ(count(withHorizon, "<polyline"), count(svg, "<polyline") + 1);
}

TEST_F(RenderCommandTest, ResultOfADrawingWithoutDataFailsWithItsMessage) {
    JwcComposer empty;
    empty.line(10, 10, 20, 20); // one line: too few to convert
    write("empty.jwc", empty);
    const test::CliRun run = render({"--result", "-o", "e.png", "empty.jwc"});
    // The same outcome as for an unreadable drawing: status 1, a message after the file's name,
    // and a picture of the usual size all the same.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("empty.jwc: JWCデータがありません"), std::string::npos) << run.err;
    expectPreviewSizedPng(test::fileContents(dir / "e.png"));
}

struct BadCall {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits, without spaces or hyphens.
    const char* name;
    std::vector<std::string> args;
    // A piece of the message is enough, so a case does not depend on the full wording or on the
    // temporary folder's path.
    const char* errorContains;
};

class RenderArgumentTest : public RenderCommandTest, public testing::WithParamInterface<BadCall> {};

TEST_P(RenderArgumentTest, GivesStatusTwoAndWritesNothing) {
    // The drawing is written for every case, so those that name a.jwc are refused for the mistake
    // they show and not for want of an input.
    write("a.jwc", drawingWithUprightLineAt(100));
    const test::CliRun run = render(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().errorContains), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "p.png"));
    // A refused call must not fall back on sending its picture to standard output.
    EXPECT_TRUE(test::fileContents(dir / "stdout.bin").empty());
}

// In valueMissing the option stands last, so no word is left for it to take. The eleven drawings
// do not exist, yet the message has to be about their number: the limit is reported before any
// missing file. After "--" the word --result is a file name, so the complaint is about a file of
// that name. The slash in front of it, as in missingDrawing, shows that messages give the name
// with its folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderArgumentTest,
    testing::Values(
        BadCall{"unknownOption", {"--zoom", "2", "-o", "p.png", "a.jwc"}, "--zoom"},
        BadCall{"valueMissing", {"-o", "p.png", "a.jwc", "--eye-height"}, "--eye-height"},
        BadCall{"noInput", {"-o", "p.png"}, "usage"},
        BadCall{"otherPicture", {"-o", "p.bmp", "a.jwc"}, ".png, .svg, .pdf or .dxf"},
        BadCall{
            "missingDrawing", {"-o", "p.png", "nowhere.jwc"}, "/nowhere.jwc: ファイルを読めません"},
        BadCall{"unwritableOutput",
                {"-o", "no/such/p.png", "a.jwc"},
                "ファイルを保存できません（フォルダがありません）："},
        BadCall{"emptyDrawingName", {"-o", "p.png", "a.jwc", ""}, "empty file name"},
        BadCall{"elevenDrawings",
                {"-o", "p.png", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                "at most 10"},
        BadCall{"noDrawingAfterTheEnd", {"-o", "p.png", "--", "--result"}, "/--result: "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrel
