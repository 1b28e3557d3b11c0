// A folder of its own for each test and the built kestrel-cli run in it, for end-to-end tests.
#pragma once

#include "drawing/jwc_composer.h"

#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel {

using ProgramRun = test::CliRun;
using test::shellQuoted;

class CliFolderTest : public testing::Test {
  protected:
    void write(const std::string& name, const JwcComposer& c) {
        ASSERT_TRUE(c.writeFile((dir / name).string()));
    }

    // Runs a shell command in the test's folder, keeping what it wrote to both streams.
    ProgramRun shell(const std::string& command) { return test::runShell(dir, command); }

    ProgramRun cli(const std::string& command, const std::vector<std::string>& args) {
        std::vector<std::string> all{command};
        all.insert(all.end(), args.begin(), args.end());
        return test::runCli(dir, all);
    }

    std::string read(const std::string& name) const { return test::fileContents(dir / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    test::TempFolder folder{"cli"};
    std::filesystem::path dir = folder.path();
};

} // namespace kestrel
