// kestrel-cli's pictures part: loaded by the runs that paint with Qt or Cairo, and by no others.
#include "cli_fixture.h"
#include "composed_drawings.h"
#include "platform/text_encoding.h"

#include <filesystem>

namespace kestrel {
namespace {

struct PartCase {
    const char* name;
    const char* arguments; // after the program, in a folder holding a.jwc and house.jwc
    const char* output;    // the file the run makes
    bool loadsPart;        // and with it Qt
};

class PictureLoadTest : public CliFolderTest, public testing::WithParamInterface<PartCase> {
  protected:
    void SetUp() override {
        JwcComposer c;
        c.paperCode(3).sheetWidth(420).groupScale(0, 100).line(10, 10, 100, 10);
        write("a.jwc", c.text(20, 100, 30, 100, utf8ToSjis("居間"), 1, 0));
        // A drawing that converts, for convert to write its file.
        write("house.jwc", test::smallestHouse());
    }
};

// The dynamic loader names every library it opens on standard error under LD_DEBUG=files.
TEST_P(PictureLoadTest, LoadsQtOnlyForWhatItPaints) {
    const PartCase& c = GetParam();
    const ProgramRun run =
        shell("LD_DEBUG=files " + test::cliProgram() + " " + c.arguments + " 2> loads.txt");
    ASSERT_EQ(run.status, 0) << read("loads.txt").substr(0, 2000);
    EXPECT_TRUE(exists(c.output));
    const std::string loads = read("loads.txt");
    ASSERT_NE(loads.find("file=libstdc++"), std::string::npos) << "the loader's own account";
    EXPECT_EQ(loads.find("file=libQt6Gui") != std::string::npos, c.loadsPart);
    EXPECT_EQ(loads.find("file=libQt6Core") != std::string::npos, c.loadsPart);
    EXPECT_EQ(loads.find("libkestrel-cli-pictures") != std::string::npos, c.loadsPart);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PictureLoadTest,
    testing::Values(PartCase{"paperPdf", "render -o a.pdf a.jwc", "a.pdf", false},
                    PartCase{"paperSvg", "render -o a.svg a.jwc", "a.svg", false},
                    PartCase{"dxf", "render -o a.dxf a.jwc", "a.dxf", false},
                    PartCase{"convert", "convert -o b.jwc house.jwc", "b.jwc", false},
                    PartCase{"info", "info a.jwc > info.txt", "info.txt", false},
                    PartCase{"previewPng", "render -o a.png a.jwc", "a.png", true},
                    PartCase{"screenPdf", "render --screen -o a.pdf a.jwc", "a.pdf", true},
                    PartCase{"paperPng", "render --dpi=20 -o a.png a.jwc", "a.png", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A program copied away from its pictures part still prints pages; a picture it cannot
// paint is refused with the loader's reason, and no file is left.
TEST(PicturePartMissing, PicturesAreRefusedAndPagesStillPrinted) {
    const test::TempFolder folder{"no-part"};
    std::filesystem::create_directory(folder / "bin");
    std::filesystem::copy_file(KESTREL_BINARY_DIR "/bin/kestrel-cli", folder / "bin/kestrel-cli");
    JwcComposer c;
    c.paperCode(3).sheetWidth(420).groupScale(0, 100).line(10, 10, 100, 10);
    ASSERT_TRUE(c.writeFile((folder / "a.jwc").string()));
    const test::CliRun picture =
        test::runShell(folder.path(), "bin/kestrel-cli render -o a.png a.jwc");
    EXPECT_EQ(picture.status, 2);
    EXPECT_NE(picture.err.find("libkestrel-cli-pictures.so"), std::string::npos) << picture.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "a.png"));
    const test::CliRun page =
        test::runShell(folder.path(), "bin/kestrel-cli render -o a.pdf a.jwc");
    EXPECT_EQ(page.status, 0) << page.err;
    EXPECT_GT(std::filesystem::file_size(folder / "a.pdf"), 0u);
}

} // namespace
} // namespace kestrel
