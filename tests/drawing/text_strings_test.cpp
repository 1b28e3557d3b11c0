// The text strings table: slots that read from one shared area and slots that hold their own.
#include "drawing/text_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

using Table = TextStringTable<4>;

// Slots [0, n) placed one after the other in `area`, each string followed by one terminator.
void placeRun(Table& t, const std::vector<std::string>& strings) {
    std::string area;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        t.place(i, static_cast<std::uint32_t>(area.size()),
                static_cast<std::uint32_t>(strings[i].size()));
        area += strings[i] + '\0';
    }
    t.finishArea(strings.size(), area.data(), area.size());
    area.assign(area.size(), '#'); // the table must hold its own copy
}

std::vector<std::string> contents(const Table& t) {
    std::vector<std::string> out;
    for (const std::string_view s : t) out.emplace_back(s);
    return out;
}

TEST(TextStrings, PlacedSlotsReadTheirBytesAndTheOthersTheirOwn) {
    Table t;
    t[3] = "own";
    placeRun(t, {"ab", "", "cde"});
    EXPECT_EQ(contents(t), (std::vector<std::string>{"ab", "", "cde", "own"}));
}

// A shorter run replaces the area: slots after it that read from the old one keep their strings.
TEST(TextStrings, SlotsAfterAShorterRunKeepTheStringsOfTheLongerOne) {
    Table t;
    placeRun(t, {"first", "second", "third", "fourth"});
    const std::string covering(40, 'x'); // lies over every byte of the old area
    placeRun(t, {covering});
    EXPECT_EQ(contents(t), (std::vector<std::string>{covering, "second", "third", "fourth"}));
    placeRun(t, {"p", "q", "r", "s"});
    EXPECT_EQ(contents(t), (std::vector<std::string>{"p", "q", "r", "s"}));
}

TEST(TextStrings, AssigningOnePlacedSlotLeavesTheOthersAndMayTakeFromThem) {
    Table t;
    placeRun(t, {"ab", "cd", "ef"});
    t[1] = t[0];
    t[0] = "a longer string than any slot holds inline";
    t[2].clear();
    EXPECT_EQ(contents(t), (std::vector<std::string>{"a longer string than any slot holds inline",
                                                     "ab", "", ""}));
    placeRun(t, {"g"});
    EXPECT_EQ(contents(t), (std::vector<std::string>{"g", "ab", "", ""}));
}

TEST(TextStrings, ACopyKeepsItsStringsWhenTheOriginalReadsAnother) {
    Table t;
    placeRun(t, {"ab", "cd"});
    t[3] = "own";
    const Table copy = t;
    placeRun(t, {"zz", "yy", "xx", "ww"});
    EXPECT_EQ(contents(copy), (std::vector<std::string>{"ab", "cd", "", "own"}));
}

TEST(TextStrings, ClearingEmptiesPlacedAndOwnSlots) {
    Table t;
    placeRun(t, {"ab", "cd"});
    t[2] = "own";
    t.clear();
    EXPECT_EQ(contents(t), std::vector<std::string>(4, ""));
    EXPECT_THROW(t.at(4), std::out_of_range);
}

} // namespace
} // namespace kestrel
