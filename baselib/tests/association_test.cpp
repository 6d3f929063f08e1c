/*
 * Exercises an ordered association of int keys and values that accepts duplicate keys and is read
 * through one built-in cursor. Make fills an association from a list of pairs, and Walk reads it
 * back from first entry to last, so most tests compare whole contents. Find, FindNext, Next, Prev
 * and RemoveCurrent all move the same cursor, so the order of calls within a test matters. In the
 * tests that use an IntLess, it is declared before the association and so outlives it.
 */
#include "baselib/association.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Associations are released through their own Destroy, not with delete.
struct AssocDeleter {
    void operator()(VAssociation* association) const { association->Destroy(); }
};
using AssocPtr = std::unique_ptr<VAssociation, AssocDeleter>;

// Orders ints by value (the built-in byte order would put 256 before 1 on this machine).
class IntLess : public VAssocKeyCompare {
public:
    bool Less(const void* a, const void* b) override {
        return *static_cast<const int*>(a) < *static_cast<const int*>(b);
    }
};

// Lists the entries in cursor order, wherever the cursor stood before. The caller's cursor
// position is lost: afterwards it is past the last entry.
std::vector<std::pair<int, int>> Walk(VAssociation* association) {
    std::vector<std::pair<int, int>> entries;
    int key, value;
    // Find the start: the cursor moves back until Prev answers false.
    while (association->Prev(&key, &value)) {
    }
    // With no entries there is nothing under the cursor, and the list stays empty.
    if (!association->GetCurrent(&key, &value)) return entries;
    do
        entries.emplace_back(key, value);
    while (association->Next(&key, &value));
    return entries;
}

// A null compare selects the built-in byte order. Pairs are inserted in list order, which the
// duplicate-key test relies on.
AssocPtr Make(VAssocKeyCompare* compare, std::initializer_list<std::pair<int, int>> entries) {
    AssocPtr association(XebCreateAssociation(sizeof(int), 16, sizeof(int), 16, compare));
    for (auto [key, value] : entries)
        association->Insert(&key, &value);
    return association;
}

TEST(Association, EqualKeysKeepTheirInsertionOrder) {
    IntLess less;
    AssocPtr association = Make(&less, {{5, 1}, {3, 2}, {5, 3}, {9, 4}, {5, 5}, {3, 6}});
    EXPECT_EQ(Walk(association.get()),
              (std::vector<std::pair<int, int>>{{3, 2}, {3, 6}, {5, 1}, {5, 3}, {5, 5}, {9, 4}}));
}

TEST(Association, FindAndFindNextVisitOneKeysEntriesThenLeaveTheCursorOnTheFollowingEntry) {
    IntLess less;
    AssocPtr association = Make(&less, {{5, 1}, {3, 2}, {5, 3}, {9, 4}});
    int five = 5, four = 4;
    int* value = static_cast<int*>(association->Find(&five));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 1);
    value = static_cast<int*>(association->FindNext());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, 3);
    // The failed FindNext has still moved on: the cursor now stands on 9, the entry after the last
    // 5.
    EXPECT_EQ(association->FindNext(), nullptr);
    int key = 0, stored = 0;
    EXPECT_TRUE(association->GetCurrent(&key, &stored));
    EXPECT_EQ(std::make_pair(key, stored), std::make_pair(9, 4));

    // A failed Find does not stop at the neighbouring key 5; it sends the cursor to the end.
    EXPECT_EQ(association->Find(&four), nullptr);
    EXPECT_FALSE(association->GetCurrent(&key, &stored)); // the cursor is at the end
}

TEST(Association, CursorEnds) {
    IntLess less;
    AssocPtr association = Make(&less, {{1, 10}, {2, 20}});
    int one = 1, two = 2, key = 0, value = 0;
    association->Find(&one);
    EXPECT_FALSE(association->Prev(&key, &value)); // already at the first entry
    EXPECT_TRUE(association->GetCurrent(&key, &value));
    EXPECT_EQ(key, 1);
    association->Find(&two);
    // Next answers false here but still steps off the last entry, so GetCurrent fails next. Prev
    // at the first entry, by contrast, stays where it is.
    EXPECT_FALSE(association->Next(&key, &value)); // from the last entry
    EXPECT_FALSE(association->GetCurrent(nullptr, nullptr));
    EXPECT_FALSE(association->Next(&key, &value));
    EXPECT_TRUE(association->Prev(&key, &value)); // back from the end to the last entry
    EXPECT_EQ(key, 2);
}

TEST(Association, RemoveAllOfAKeyLeavesTheOtherEntries) {
    IntLess less;
    AssocPtr association = Make(&less, {{7, 1}, {4, 2}, {7, 3}, {7, 4}});
    int seven = 7;
    association->RemoveAll(&seven);
    EXPECT_EQ(Walk(association.get()), (std::vector<std::pair<int, int>>{{4, 2}}));
    EXPECT_EQ(association->Find(&seven), nullptr);
}

TEST(Association, RemoveCurrentMovesToTheFollowingEntry) {
    IntLess less;
    AssocPtr association = Make(&less, {{1, 10}, {2, 20}, {3, 30}});
    int two = 2, key = 0;
    association->Find(&two);
    EXPECT_TRUE(association->RemoveCurrent());
    EXPECT_TRUE(association->GetCurrent(&key, nullptr));
    EXPECT_EQ(key, 3);
    // Removes 3, the last entry, which leaves the cursor at the end with nothing more to remove.
    EXPECT_TRUE(association->RemoveCurrent());
    EXPECT_FALSE(association->RemoveCurrent()); // at the end
    EXPECT_EQ(Walk(association.get()), (std::vector<std::pair<int, int>>{{1, 10}}));
}

// By value the order would be 0xFF, 0x0102, 0x0201. Comparing bytes from the lowest address
// reverses it, and 0xFF comes last only because bytes count as unsigned.
TEST(Association, BuiltInCompareOrdersByUnsignedBytes) {
    AssocPtr association = Make(nullptr, {{0x0201, 1}, {0x0102, 2}, {0xFF, 3}});
    // Little-endian bytes: 01 02 .., 02 01 .., FF 00 ..
    EXPECT_EQ(Walk(association.get()),
              (std::vector<std::pair<int, int>>{{0x0201, 1}, {0x0102, 2}, {0xFF, 3}}));
}

} // namespace
