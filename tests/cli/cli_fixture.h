// A folder of its own for each test and the built kestrel-cli run in it, for end-to-end tests.
#pragma once

#include "drawing/jwc_composer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kestrel {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A parameterised test's name holds a "/": the folder is one level all the same.
inline std::string folderName(std::string testName) {
    for (char& c : testName)
        if (c == '/') c = '-';
    return testName;
}

class CliFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("kestrel-cli-" + std::to_string(::getpid()) + "-" +
               folderName(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& name, const JwcComposer& c) {
        ASSERT_TRUE(c.writeFile((dir / name).string()));
    }

    // Runs a shell command in the test's folder, keeping what it wrote to both streams.
    ProgramRun shell(const std::string& command) {
        const std::string cmd =
            "cd " + shellQuoted(dir.string()) + " && " + command + " 2>stderr.txt >stdout.bin";
        const int rc = std::system(cmd.c_str());
        ProgramRun run;
        run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        run.out = fileBytes(dir / "stdout.bin");
        run.err = fileBytes(dir / "stderr.txt");
        return run;
    }

    ProgramRun cli(const std::string& command, const std::vector<std::string>& args) {
        std::string cmd = shellQuoted(KESTREL_BINARY_DIR "/bin/kestrel-cli") + " " + command;
        for (const std::string& a : args) cmd += " " + shellQuoted(a);
        return shell(cmd);
    }

    std::string read(const std::string& name) const { return fileBytes(dir / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    std::filesystem::path dir;
};

} // namespace kestrel
