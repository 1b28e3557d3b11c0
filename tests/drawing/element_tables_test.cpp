// Clearing the element tables before a read: every record of every table and every text is left
// as a new one, to the last slot, while what is not an element is kept.
#include "drawing/drawing_tables.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrel {
namespace {

template <class Table, class Record>
void fillAll(Table& table, const Record& r) {
    for (auto&& slot : table) slot = r;
}

template <class Table>
bool allNew(const Table& table) {
    for (const auto& slot : table)
        if (!(slot == typename Table::value_type{})) return false;
    return true;
}

TEST(ElementTables, ClearingLeavesEverySlotAsNewAndKeepsTheRest) {
    auto t = std::make_unique<DrawingTables>();
    fillAll(t->LineTable, LineRecord{1, 2, 3, 4, 5, 6, 7, {8, 9, 10}});
    fillAll(t->ArcTable, ArcRecord{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, {11, 12, 13}});
    fillAll(t->TextTable, TextRecord{1, 2, 3, 4, 5, 6, 7, 8, 9});
    fillAll(t->PointTable, PointRecord{1, 2, 3, 4, {5, 6}});
    fillAll(t->TextStrings, std::string("\x83\x65\x83\x4c\x83\x58\x83\x67"));
    t->HeaderLines[0] = "kept";
    t->LayerNames[3][0] = 'A';
    t->LineLast = 9;
    clearElementTables(*t);
    EXPECT_TRUE(allNew(t->LineTable));
    EXPECT_TRUE(allNew(t->ArcTable));
    EXPECT_TRUE(allNew(t->TextTable));
    EXPECT_TRUE(allNew(t->PointTable));
    EXPECT_TRUE(allNew(t->TextStrings));
    EXPECT_EQ(t->HeaderLines[0], "kept");
    EXPECT_EQ(t->LayerNames[3][0], 'A');
    EXPECT_EQ(t->LineLast, 9); // the counters are the reader's to set
}

} // namespace
} // namespace kestrel
