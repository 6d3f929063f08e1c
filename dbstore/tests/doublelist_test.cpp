// The list of the object caches: items found by their leading id, the found node moved to the
// front on request, the oldest at the back.
#include "doublelist.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    int32_t id;
    int value;
};

// First and Next keep their place in the list itself, so two walks over one list cannot be nested.
std::vector<int32_t> Ids(PrioritList<Item>& list) {
    std::vector<int32_t> ids;
    for (Item* item = list.First(); item; item = list.Next())
        ids.push_back(item->id);
    return ids;
}

TEST(PrioritList, FindsByIdAndMovesTheFoundItemToTheFront) {
    PrioritList<Item> list;
    for (int32_t id = 1; id <= 4; ++id)
        ASSERT_TRUE(list.AddHead(new Item{id, id * 10}));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(list.Find(2, false)->value, 20);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(list.Find(1, true)->value, 10);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 4, 3, 2}));
    EXPECT_EQ(list.Find(9, true), nullptr);
    EXPECT_EQ(list.Last()->id, 2);
    // From 1, 4, 3, 2 this drops 2 at the back; removing 4 by id then leaves 1, 3, and a second
    // try finds nothing.
    list.RemoveLast();
    EXPECT_TRUE(list.Remove(4));
    EXPECT_FALSE(list.Remove(4));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(list.GetCount(), 2);
    ASSERT_TRUE(list.AddTail(new Item{7, 70}));
    EXPECT_EQ(list.Last()->id, 7);
    // Even without a move to the front, Find makes 3 the current item, which RemoveCurrent then
    // takes out of 1, 3, 7.
    list.Find(3, false);
    list.RemoveCurrent();
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 7}));
    int visited = 0;
    // The callback counts first, then returns false for id 1 at the front, so the walk stops after
    // one visit.
    EXPECT_FALSE(list.ForEach([&](Item* item) { return ++visited, item->id != 1; }));
    EXPECT_EQ(visited, 1);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

} // namespace
