// The option table of kestrel-cli: both spellings of a value, flags, inputs and the errors.
#include "cli/command_line.h"

#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kestrel::cli {
namespace {

// argv as the subcommand receives it: its own name first.
Parsed parse(Command command, std::vector<std::string> args) {
    args.insert(args.begin(), "sub");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so they are taken after the insert, which may
    // move the strings, and args must stay unchanged until the parser returns. No null pointer
    // closes the list: the count alone marks its end.
    for (std::string& a : args) argv.push_back(a.data());
    return parseCommandLine(command, static_cast<int>(argv.size()), argv.data(), addInput);
}

// One command line and the four view texts it must give; options not named keep their defaults.
struct ViewCase {
    const char* name;
    std::vector<std::string> args;
    std::string angle, distance, eyeDistance, eyeHeight;
};

class ViewTexts : public testing::TestWithParam<ViewCase> {};

// The parser does not check that a view text is a number: "abc", "x" and an empty text pass
// without an error.
TEST_P(ViewTexts, AreTakenExactlyAsTyped) {
    for (Command command : {Convert, Render}) {
        const Parsed p = parse(command, GetParam().args);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.line.batch.angle, GetParam().angle);
        EXPECT_EQ(p.line.batch.distance, GetParam().distance);
        EXPECT_EQ(p.line.batch.eyeDistance, GetParam().eyeDistance);
        EXPECT_EQ(p.line.batch.eyeHeight, GetParam().eyeHeight);
    }
}

// A value in a word of its own is taken whatever it looks like, so "-5" and even "--" are values
// here. In the joined spelling the first equals sign divides, so "--eye-height==3" gives "=3". A
// repeated option keeps its last value, whichever spelling each used.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ViewTexts,
    testing::Values(
        ViewCase{"Defaults", {"a.jwc"}, "60", "0", "10000", "1600"},
        ViewCase{"EqualsWithMinus", {"--angle=-5", "a.jwc"}, "-5", "0", "10000", "1600"},
        ViewCase{"SeparateMinus", {"--angle", "-5", "a.jwc"}, "-5", "0", "10000", "1600"},
        ViewCase{"EmptyText", {"--distance", "", "a.jwc"}, "60", "", "10000", "1600"},
        ViewCase{"EqualsInValue", {"--eye-height==3", "a.jwc"}, "60", "0", "10000", "=3"},
        ViewCase{"LastWins",
                 {"--eye-distance=1", "--eye-distance", "2", "a.jwc"},
                 "60",
                 "0",
                 "2",
                 "1600"},
        ViewCase{
            "AllFour",
            {"--angle", "30", "--distance=abc", "--eye-distance", "--", "--eye-height=x", "a.jwc"},
            "30",
            "abc",
            "--",
            "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, InputsAreFullPathsListedOnceAndTheLastNamedIsShown) {
    // Six words give four inputs: "/d/./a.jwc" is the same path as the first, a lone "-" is a file
    // name, and "--" ends the options without being listed, which makes the "-o" after it a file
    // too.
    const Parsed p = parse(Render, {"/d/a.jwc", "/d/b.jwc", "/d/./a.jwc", "-", "--", "-o"});
    ASSERT_EQ(p.error, "");
    const std::vector<std::string> expected = {"/d/a.jwc", "/d/b.jwc", fullPathOf("-"),
                                               fullPathOf("-o")};
    EXPECT_EQ(p.line.batch.inputs, expected);
    EXPECT_EQ(p.line.lastRead, fullPathOf("-o"));
    EXPECT_EQ(p.line.batch.output, "");
}

TEST(CommandLine, FlagsAndTheOutputInBothSpellings) {
    const Parsed p = parse(Render, {"--result", "--horizon", "-o=x.svg", "a.jwc"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.line.result);
    EXPECT_TRUE(p.line.batch.horizon);
    EXPECT_EQ(p.line.batch.output, "x.svg");
    EXPECT_EQ(parse(Convert, {"--output", "y.jwc"}).line.batch.output, "y.jwc");
    EXPECT_FALSE(parse(Convert, {"a.jwc"}).line.batch.horizon);
}

// The command is part of the case because the same word can be an option for one command and
// unknown to another, as "--result" is to Convert.
struct ErrorCase {
    const char* name;
    Command command;
    std::vector<std::string> args;
    std::string error;
};

class Errors : public testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, NameTheFirstProblem) {
    EXPECT_EQ(parse(GetParam().command, GetParam().args).error, GetParam().error);
}

// Messages are compared whole and quote the word as typed, value included: "--horizon=1" is
// unknown although "--horizon" alone is a flag. In "FirstErrorWins" the empty name stands before
// "--nope", so it alone is reported.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Errors,
    testing::Values(
        ErrorCase{"Unknown", Convert, {"--angel=3", "a.jwc"}, "unknown option --angel=3"},
        ErrorCase{"ResultIsRenderOnly", Convert, {"--result"}, "unknown option --result"},
        ErrorCase{"FlagTakesNoValue", Render, {"--horizon=1"}, "unknown option --horizon=1"},
        ErrorCase{"PrefixIsNoOption", Render, {"--angle5"}, "unknown option --angle5"},
        ErrorCase{"MissingValue", Convert, {"a.jwc", "-o"}, "-o needs a value"},
        ErrorCase{"FirstErrorWins", Render, {"", "--nope"}, "an empty file name names no drawing"},
        ErrorCase{"InfoHasNoViewOptions", Info, {"--angle=3"}, "unknown option --angle=3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, EachSpellingNamesOneRowPerCommand) {
    for (Command command : {Info, Convert, Render}) {
        // A new set for each command, since a spelling may recur in rows that serve different
        // commands.
        std::set<std::string_view> seen;
        for (const OptionRow& row : optionRows()) {
            // The row's commands are bits, so one row can serve several commands and is checked
            // under each of them.
            if (!(row.commands & command)) continue;
            EXPECT_TRUE(row.name.starts_with("--")) << row.name;
            EXPECT_TRUE(seen.insert(row.name).second) << row.name;
            if (!row.alias.empty()) {
                // Aliases go into the same set as the names, so an alias cannot repeat another
                // row's name either.
                EXPECT_TRUE(seen.insert(row.alias).second) << row.alias;
            }
        }
    }
}

} // namespace
} // namespace kestrel::cli
