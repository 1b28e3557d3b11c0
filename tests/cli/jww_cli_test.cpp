// kestrel-cli with JWW drawings: info and info --json for both formats, convert and render
// of JWW inputs, and broken JWW files reported with their reason.
#include "drawing/jwc_composer.h"
#include "drawing/jww_composer.h"

#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

// Runs the program on composed JWW and JWC drawings and checks that both formats end up in the
// same summary lines and JSON tables. A test writes a drawing into the temporary folder and names
// it to the program, which runs in that folder. Coordinates, angles and layers of a JWW drawing
// are expected in converted form, while a JWC line keeps its numbers. A file cut short must give
// its reason from info and from render alike.
class JwwCli : public testing::Test {
  protected:
    test::CliRun run(const std::vector<std::string>& args) {
        return test::runCli(folder.path(), args);
    }
    // Returns the bare name, not the path, because the program is started in the same folder.
    std::string write(const std::string& name, const JwwComposer& c) {
        EXPECT_TRUE(c.writeFile((folder / name).string()));
        return name;
    }
    std::string write(const std::string& name, const JwcComposer& c) {
        EXPECT_TRUE(c.writeFile((folder / name).string()));
        return name;
    }

    test::TempFolder folder{"jww-cli"};
};

// Gives an element its place and pen colour; group and layer come out of the JSON as one number,
// group * 16 + layer, so on(2, 8) is shown as 40.
JwwAttributes on(int group, int layer, std::uint16_t colour = 1) {
    JwwAttributes a;
    a.group = static_cast<std::uint16_t>(group), a.layer = static_cast<std::uint16_t>(layer);
    a.colour = colour;
    return a;
}

TEST_F(JwwCli, InfoShowsTheFormatAndVersionAfterTheUsualLines) {
    const auto name = write("plan.jww", JwwComposer()
                                            .version(600)
                                            .unicodeStrings(false)
                                            .groupScale(0, 50)
                                            .line(0, 0, 1, 1)
                                            .circle(0, 0, 5)
                                            .point(0, 0));
    const auto r = run({"info", name});
    EXPECT_EQ(r.status, 0) << r.err;
    // Paper code 3 and sheet width 420 are not set above, so they are what the composer writes by
    // default.
    EXPECT_EQ(r.out, "variant: 1\nlines: 1\narcs: 1\ntexts: 0\npoints: 1\npaper code: 3\n"
                     "sheet width: 420\ngroup 0 scale: 50\nformat: JWW\nversion: 600\n");
}

// The whole object, so that a script can rely on every name and every position.
TEST_F(JwwCli, InfoJsonGivesTheTablesOfAJwwDrawing) {
    // JWW coordinates count from the middle of the sheet and the JSON from its lower left corner.
    // Paper 2 is 594 x 420, so 297 and 210 are added: the line's start (-97, -60) becomes (200,
    // 150) and the point (-297, -210) becomes (0, 0). The arc's quarter turn, pi / 2, is shown as
    // 90 degrees.
    const auto name = write("x.jww", JwwComposer()
                                         .paper(2)
                                         .groupScale(1, 0.5)
                                         .line(-97, -60, 3, 40, on(2, 8, 3))
                                         .arc(3, 0, 2, 0, 3.14159265358979 / 2, 0, 0.5)
                                         .text(0, 0, 10, 0, "高さ\"3\"", 2, on(0, 1))
                                         .point(-297, -210, on(2, 0)));
    const auto r = run({"info", "--json", name});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only the scale of group 1 was set; the other fifteen are expected to be 1.
    const std::string scales = "[1, 0.5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]";
    EXPECT_EQ(r.out, "{\n"
                     "  \"format\": \"JWW\",\n"
                     "  \"version\": 700,\n"
                     "  \"paper\": 2,\n"
                     "  \"sheetWidth\": 594,\n"
                     "  \"groupScales\": " +
                         scales +
                         ",\n"
                         "  \"lines\": [\n    [200, 150, 300, 250, 1, 3, 40]\n  ],\n"
                         "  \"arcs\": [\n    [300, 210, 2, 0.5, 0, 0, 90, 1, 0]\n  ],\n"
                         "  \"texts\": [\n    [297, 210, 307, 210, 2, 1, \"高さ\\\"3\\\"\"]\n  ],\n"
                         "  \"points\": [\n    [0, 0, 32]\n  ]\n"
                         "}\n");
}

TEST_F(JwwCli, InfoJsonGivesTheTablesOfAJwcDrawingToo) {
    const auto name = write("x.jwc", JwcComposer().variant(1).line(1, 2, 3, 4, 2, 5, 0x21));
    const auto r = run({"info", "--json", name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"format\": \"JWC\",\n  \"version\": 1,\n  \"paper\": 3,\n"),
              std::string::npos)
        << r.out;
    // Layer 0x21 is printed in decimal as 33, and a table without entries stays on one line as [].
    EXPECT_NE(r.out.find("\"lines\": [\n    [1, 2, 3, 4, 2, 5, 33]\n  ],\n  \"arcs\": [],\n"),
              std::string::npos)
        << r.out;
}

TEST_F(JwwCli, ABrokenJwwFileIsReportedWithItsReason) {
    auto bytes = JwwComposer().line(0, 0, 1, 1).bytes();
    // Takes the last 20 bytes away but leaves the beginning whole, so the file is still recognised
    // as JWW and fails only when its end is missing.
    bytes.resize(bytes.size() - 20);
    std::string text(bytes.begin(), bytes.end());
    const auto path = folder / "cut.jww";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        // Closed before the program starts, so that the buffered bytes are on disk when it reads
        // them.
        std::fclose(f);
    }
    const auto info = run({"info", "cut.jww"});
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.err.find("cut.jww: JWWファイルが途中で終わっています"), std::string::npos)
        << info.err;
    const auto render = run({"render", "-o", "cut.png", "cut.jww"});
    EXPECT_NE(render.err.find("JWWファイルが途中で終わっています"), std::string::npos)
        << render.err;
}

// A JWW drawing named .jwc and a JWC drawing named .jww: the bytes decide.
TEST_F(JwwCli, TheFirstBytesDecideNotTheName) {
    write("really-jww.jwc", JwwComposer().line(0, 0, 1, 1));
    write("really-jwc.jww", JwcComposer().line(0, 0, 1, 1));
    EXPECT_NE(run({"info", "really-jww.jwc"}).out.find("format: JWW\n"), std::string::npos);
    EXPECT_NE(run({"info", "really-jwc.jww"}).out.find("format: JWC\n"), std::string::npos);
}

} // namespace
} // namespace kestrel
