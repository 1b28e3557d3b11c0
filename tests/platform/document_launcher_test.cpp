// The desktop's launcher gets a document's name as the bytes it is, one argument, never an option.
#include "platform/document_launcher.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// A launcher on a PATH of its own that writes the arguments it was given, NUL after each.
class DocumentLauncher : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        const fs::path launcher = dir / "xdg-open";
        std::ofstream(launcher) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \""
                                << (dir / "args.part").string() << "\"\nmv \""
                                << (dir / "args.part").string() << "\" \""
                                << (dir / "args").string() << "\"\n";
        fs::permissions(launcher, fs::perms::owner_all);
        // The launcher's own commands (mv) come from the system's folders, after ours.
        ::setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

    // The launcher runs detached: wait for what it wrote.
    std::string argumentsSeen() const {
        for (int i = 0; i < 500 && !fs::exists(dir / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return test::fileContents(dir / "args");
    }

    test::TempFolder dir{"launcher"};
    std::string savedPath;
};

struct LaunchCase {
    const char* name;
    std::string path, argument;
};

class LauncherArguments : public DocumentLauncher,
                          public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LauncherArguments, AreThePathsBytesAsOneArgument) {
    ASSERT_TRUE(launchDocument(GetParam().path));
    EXPECT_EQ(argumentsSeen(), GetParam().argument + std::string(1, '\0'));
}

const std::string Sjis = "\x83\x70\x81\x5B\x83\x58"; // パース in Shift-JIS: no valid UTF-8

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherArguments,
    ::testing::Values(
        LaunchCase{"shiftJisName", "/home/u/" + Sjis + ".jwc", "/home/u/" + Sjis + ".jwc"},
        LaunchCase{"spacesAndQuotes", "/tmp/a b/'c\" $(x).jwc", "/tmp/a b/'c\" $(x).jwc"},
        LaunchCase{"relativeNameLikeAnOption", "--help.jwc", "./--help.jwc"},
        LaunchCase{"relativeName", Sjis + "/a.jwc", "./" + Sjis + "/a.jwc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentLauncher, WithoutALauncherOnThePathSaysSo) {
    fs::create_directory(dir / "empty");
    ::setenv("PATH", (dir / "empty").string().c_str(), 1);
    EXPECT_FALSE(launchDocument("/tmp/a.jwc"));
}

} // namespace
} // namespace kestrel
