// LayerSlots: the items of each layer of a range found in one pass, each layer's in table order.
#include "model/builder_support.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kestrel::model {
namespace {

struct Item {
    std::uint8_t layer;
};

std::vector<int> slotsOn(const LayerSlots& s, int layer) {
    const auto span = s.on(layer);
    return {span.begin(), span.end()};
}

TEST(LayerSlots, GroupsByLayerInTableOrder) {
    const std::array<Item, 8> table{{{3}, {1}, {3}, {2}, {1}, {9}, {3}, {0}}};
    const LayerSlots s(table, /*last=*/7, /*first=*/1, /*end=*/4);
    EXPECT_EQ(slotsOn(s, 1), (std::vector<int>{1, 4}));
    EXPECT_EQ(slotsOn(s, 2), (std::vector<int>{3}));
    EXPECT_EQ(slotsOn(s, 3), (std::vector<int>{0, 2, 6}));
    // Outside the range: layer 0 and 9 are in the table but not asked for, 4 is the end.
    EXPECT_TRUE(slotsOn(s, 0).empty());
    EXPECT_TRUE(slotsOn(s, 4).empty());
    EXPECT_TRUE(slotsOn(s, 9).empty());
    EXPECT_TRUE(slotsOn(s, -1).empty());
}

// Only slots up to `last` count, as the builders walk the table no further; an empty table
// (last -1) has nothing on any layer.
TEST(LayerSlots, StopsAtTheLastSlot) {
    const std::array<Item, 4> table{{{2}, {2}, {2}, {2}}};
    EXPECT_EQ(slotsOn(LayerSlots(table, 1, 0, 32), 2), (std::vector<int>{0, 1}));
    EXPECT_TRUE(slotsOn(LayerSlots(table, -1, 0, 32), 2).empty());
}

} // namespace
} // namespace kestrel::model
