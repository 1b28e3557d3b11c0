// kestrel-cli called without a subcommand: help, version and wrong calls, run as the built program.
#include "cli_runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

using Outcome = test::CliRun;

// Standard output and standard error are kept apart: which one the text reaches is the point.
Outcome run(const std::string& arguments) {
    const test::TempFolder folder{"program"};
    return test::runShell(folder.path(), test::cliProgram() + " " + arguments);
}

struct Call {
    const char* name;
    const char* arguments;
    int status;
    bool usageOnStdout; // else on standard error, with nothing on standard output
};

class ProgramCall : public testing::TestWithParam<Call> {};

TEST_P(ProgramCall, UsageGoesWhereTheCallAskedAndStatusSaysSo) {
    const Call& c = GetParam();
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.status, c.status);
    const std::string& usage = c.usageOnStdout ? o.out : o.err;
    const std::string& other = c.usageOnStdout ? o.err : o.out;
    for (const char* command :
         {"kestrel-cli info", "kestrel-cli convert", "kestrel-cli render", "--version"})
        EXPECT_NE(usage.find(command), std::string::npos) << command << " in:\n" << usage;
    EXPECT_EQ(other.find("usage:"), std::string::npos) << other;
    if (c.usageOnStdout) {
        EXPECT_EQ(o.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, ProgramCall,
                         testing::Values(Call{"help", "--help", 0, true},
                                         Call{"shortHelp", "-h", 0, true},
                                         Call{"helpBeforeOthers", "--help convert", 0, true},
                                         Call{"nothing", "", 2, false},
                                         Call{"unknown", "draw x.jwc", 2, false},
                                         Call{"helpMisspelt", "-help", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramVersion, PrintsTheProjectVersionAloneOnStdout) {
    const Outcome o = run("--version");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, std::string("kestrel-cli ") + KESTREL_VERSION + "\n");
    EXPECT_EQ(o.err, "");
}

} // namespace
} // namespace kestrel
