// kestrel-cli called without a subcommand: help, version and wrong calls, run as the built program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kestrel {
namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(std::FILE* f) {
    std::string s;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    return s;
}

// Standard output and standard error are kept apart: which one the text reaches is the point.
Outcome run(const std::string& arguments) {
    // ctest runs the cases at once, each in its own process.
    const std::string errPath =
        testing::TempDir() + "kestrel_program_test_err_" + std::to_string(getpid());
    const std::string command = std::string("'") + KESTREL_BINARY_DIR "/bin/kestrel-cli' " +
                                arguments + " 2>'" + errPath + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    Outcome o;
    o.out = slurp(pipe);
    const int raw = pclose(pipe);
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::FILE* err = std::fopen(errPath.c_str(), "rb");
    if (err) o.err = slurp(err), std::fclose(err);
    std::remove(errPath.c_str());
    return o;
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
