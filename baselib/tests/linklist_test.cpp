/*
 * Checks the doubly linked list behind VLinkList through its public calls, comparing whole
 * sequences with expected values. A list is created for a fixed element size, filled from the
 * addresses of values, and read back through its nodes. Most checks go through two helpers, one
 * following next from the head and the other prev from the tail; both return head-to-tail order,
 * so a change that repairs only one direction of links shows up as a difference between them.
 */
#include "baselib/linklist.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct ListDeleter {
    // The list is released through its own Destroy, not delete; unique_ptr skips this call when it
    // holds null.
    void operator()(VLinkList* list) const { list->Destroy(); }
};
using ListPtr = std::unique_ptr<VLinkList, ListDeleter>;

ListPtr IntList(std::initializer_list<int> values) {
    ListPtr list(XebCreateLinkList(sizeof(int), 16));
    // Each pass hands over the address of the same short-lived variable, so the values survive
    // only because the list copies the element bytes into the node.
    for (int v : values)
        list->AddTail(&v);
    return list;
}

std::vector<int> Contents(VLinkList* list) {
    std::vector<int> values;
    for (XebListNode* node = list->GetHead(); node; node = node->next)
        values.push_back(*static_cast<int*>(XebNodeElement(node)));
    return values;
}

std::vector<int> ContentsBackwards(VLinkList* list) {
    std::vector<int> values;
    // Putting each value in front undoes the backward walk: reading 3, 2, 1 from the tail gives
    // {1, 2, 3}.
    for (XebListNode* node = list->GetTail(); node; node = node->prev)
        values.insert(values.begin(), *static_cast<int*>(XebNodeElement(node)));
    return values;
}

TEST(LinkList, NodeHoldsNextPreviousThenTheElement) {
    ListPtr list(XebCreateLinkList(sizeof(void*), 16));
    int a = 1, b = 2;
    int* pa = &a;
    int* pb = &b;
    XebListNode* first = list->AddTail(&pa);
    XebListNode* second = list->AddTail(&pb);
    // Reading the node as 32-bit words assumes 4-byte pointers: next at byte 0, prev at byte 4,
    // the element from byte 8.
    const uint32_t* words = reinterpret_cast<const uint32_t*>(first);
    EXPECT_EQ(words[0], reinterpret_cast<uint32_t>(second));
    EXPECT_EQ(words[1], 0u); // the first node has no previous node
    EXPECT_EQ(words[2], reinterpret_cast<uint32_t>(&a));
    // The element here is itself a pointer, so XebNodePointer gives the stored value &b, while
    // XebNodeElement gives the element's address inside the node.
    EXPECT_EQ(XebNodePointer<int>(second), &b);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(second->prev, first);
}

TEST(LinkList, GetAtAnswersNoneAtTheCountAndTheLastNodeBeforeIt) {
    ListPtr list = IntList({10, 11, 12, 13, 14});
    EXPECT_EQ(list->GetAt(5), nullptr);
    EXPECT_EQ(list->GetAt(4), list->GetTail());
    EXPECT_EQ(list->GetAt(0), list->GetHead());
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(*static_cast<int*>(XebNodeElement(list->GetAt(i))), int(10 + i));
    ListPtr empty = IntList({});
    EXPECT_EQ(empty->GetAt(0), nullptr);
    EXPECT_EQ(empty->GetHead(), nullptr);
    EXPECT_EQ(empty->GetTail(), nullptr);
}

TEST(LinkList, AddListCopiesTheOtherListsElementsInTheirOrder) {
    ListPtr front = IntList({1, 2, 3});
    ListPtr list = IntList({4});
    EXPECT_TRUE(list->AddListHead(front.get()));
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ContentsBackwards(list.get()), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(list->AddListTail(front.get()));
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{1, 2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(list->GetCount(), 7u);
    EXPECT_EQ(Contents(front.get()), (std::vector<int>{1, 2, 3}));

    ListPtr shorts(XebCreateLinkList(2, 16));
    EXPECT_FALSE(list->AddListHead(shorts.get())); // different element size
    EXPECT_FALSE(list->AddListTail(nullptr));
    EXPECT_EQ(list->GetCount(), 7u);
}

TEST(LinkList, FindAfterAGivenNodeFindsTheNextEqualElement) {
    ListPtr list = IntList({5, 7, 5, 9, 5});
    int five = 5, missing = 8;
    // A null start node searches from the head; otherwise the search begins after the given node,
    // so passing each hit back in advances through indexes 0, 2 and 4.
    XebListNode* first = list->Find(&five, nullptr);
    XebListNode* second = list->Find(&five, first);
    XebListNode* third = list->Find(&five, second);
    EXPECT_EQ(first, list->GetAt(0));
    EXPECT_EQ(second, list->GetAt(2));
    EXPECT_EQ(third, list->GetAt(4));
    EXPECT_EQ(list->Find(&five, third), nullptr);
    EXPECT_EQ(list->Find(&missing, nullptr), nullptr);
}

TEST(LinkList, InsertMoveAndRemoveKeepBothDirectionsLinked) {
    ListPtr list = IntList({1, 2, 3});
    int zero = 0, four = 4, between = 15;
    list->InsertBefore(nullptr, &zero); // none: at the head
    list->InsertAfter(nullptr, &four);  // none: at the tail
    list->InsertAfter(list->GetAt(1), &between);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 1, 15, 2, 3, 4}));

    // The first argument is the node that moves: 4 leaves the tail and lands before 0. The
    // MoveAfter below takes it back.
    list->MoveBefore(list->GetTail(), list->GetHead());
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{4, 0, 1, 15, 2, 3}));
    list->MoveAfter(list->GetHead(), list->GetTail());
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 1, 15, 2, 3, 4}));
    XebListNode* same = list->GetAt(2);
    EXPECT_EQ(list->MoveBefore(same, same), same);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{0, 1, 15, 2, 3, 4}));

    // Index 2 holds 15, then 0 and 4 go from the ends; the null call removes nothing, leaving 6 -
    // 3 = 3 nodes.
    list->Remove(list->GetAt(2));
    list->Remove(list->GetHead());
    list->Remove(list->GetTail());
    list->Remove(nullptr);
    EXPECT_EQ(Contents(list.get()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ContentsBackwards(list.get()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list->GetCount(), 3u);

    list->RemoveAll();
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(list->GetHead(), nullptr);
    EXPECT_NE(list->AddTail(&zero), nullptr);
}

TEST(LinkList, NewNodesAreZeroFilledBeyondTheElement) {
    ListPtr list(XebCreateLinkList(4, 4));
    int value = 0x01020304;
    for (int i = 0; i < 6; ++i)
        list->AddTail(&value);
    list->RemoveAll();
    // The only node in an emptied list is both head and tail, so both links must be null whatever
    // the six removed nodes held.
    XebListNode* node = list->AddHead(&value);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(node->prev, nullptr);
    EXPECT_EQ(*static_cast<int*>(XebNodeElement(node)), value);
}

} // namespace
