// The undo list: newest action first, each action destroyed exactly once on every road out of
// the list, and an empty list that does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apptools/undolist.h"
#include "objserver/objserver.h"

namespace {

// What happened to the counting actions, in order: "apply 2", "destroy 2", ...
struct Journal {
    // Kept in the order of the calls, so a test can check both how often and in which order the
    // list acted.
    std::vector<std::string> events;
    // Counts exact matches of the whole text; each comparison adds 0 or 1.
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events)
            n += e == event;
        return n;
    }
};

// Writes each call of the list into the journal, which outlives the action. A test can therefore
// still see what happened to an action after it is gone.
class CountingAction final : public VAction {
public:
    // The journal is held by reference and must outlive the action, so the tests declare it before
    // they fill a list. Number 3 gets the description "Edit 3".
    CountingAction(Journal& journal, int number)
        : journal_(journal), number_(number), description_("Edit " + std::to_string(number)) {}
    // The event is written first because the object is gone after the delete. Actions must come
    // from new, and the list must not touch one after destroying it.
    void Destroy() override {
        journal_.events.push_back("destroy " + std::to_string(number_));
        delete this;
    }
    // The pointer leads into the action's own string and is valid only until the action is
    // destroyed.
    const char* GetDescription() override { return description_.c_str(); }
    void Apply() override { journal_.events.push_back("apply " + std::to_string(number_)); }

private:
    Journal& journal_;
    int number_;
    std::string description_;
};

// The caller owns the list and ends it with SvrDeleteObject.
VUndoList* NewList() {
    return static_cast<VUndoList*>(SvrCreateObject(ClassId::VUndoList, nullptr));
}

TEST(UndoList, ThreeUndosApplyTheNewestFirstAndDestroyEach) {
    Journal journal;
    VUndoList* list = NewList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Impl(), list);
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(list->Add(new CountingAction(journal, n)), nullptr);
    EXPECT_EQ(list->CanUndo(), 1);
    EXPECT_STREQ(list->GetDescription(), "Edit 3");
    // One Undo applies the newest action and destroys it at once, so "Edit 2" becomes the
    // description and the journal holds "apply 3", "destroy 3".
    list->Undo();
    EXPECT_STREQ(list->GetDescription(), "Edit 2");
    list->Undo();
    list->Undo();
    EXPECT_EQ(list->CanUndo(), 0);
    EXPECT_EQ(list->GetDescription(), nullptr);
    const std::vector<std::string> expected = {"apply 3",   "destroy 3", "apply 2",
                                               "destroy 2", "apply 1",   "destroy 1"};
    EXPECT_EQ(journal.events, expected);
    SvrDeleteObject(list);
    // Deleting the emptied list must add no event; a second destroy of any action would show here.
    EXPECT_EQ(journal.events, expected);
}

TEST(UndoList, ClearDestroysEveryActionOnceWithoutApplying) {
    Journal journal;
    VUndoList* list = NewList();
    for (int n = 1; n <= 3; ++n)
        list->Add(new CountingAction(journal, n));
    list->Clear();
    EXPECT_EQ(list->CanUndo(), 0);
    // Clear goes from the oldest to the newest, the opposite of Undo's order.
    const std::vector<std::string> expected = {"destroy 1", "destroy 2", "destroy 3"};
    EXPECT_EQ(journal.events, expected);
    // On a cleared list both Undo and the deletion must leave the journal as it is.
    list->Undo();
    SvrDeleteObject(list);
    EXPECT_EQ(journal.events, expected);
}

TEST(UndoList, DestroyingAListThatHoldsActionsDestroysThem) {
    Journal journal;
    VUndoList* list = NewList();
    list->Add(new CountingAction(journal, 1));
    list->Add(new CountingAction(journal, 2));
    list->Undo();
    SvrDeleteObject(list);
    // Undo uses up action 2; action 1 is still held when the list is deleted, so it is destroyed
    // but not applied.
    const std::vector<std::string> expected = {"apply 2", "destroy 2", "destroy 1"};
    EXPECT_EQ(journal.events, expected);
}

TEST(UndoList, AnEmptyListDoesNothingAndDescribesNothing) {
    VUndoList* list = NewList();
    EXPECT_EQ(list->CanUndo(), 0);
    EXPECT_EQ(list->GetDescription(), nullptr);
    // Neither call may fail on a list that never held an action.
    list->Undo();
    list->Clear();
    EXPECT_EQ(list->CanUndo(), 0);
    SvrDeleteObject(list);
}

TEST(UndoList, CopyEmptiesTheTargetAndLeavesTheSource) {
    Journal journal;
    VUndoList* source = NewList();
    VUndoList* target = NewList();
    source->Add(new CountingAction(journal, 1));
    target->Add(new CountingAction(journal, 2));
    // Copying takes no actions over: the target destroys its own action 2 and ends up empty, while
    // the source keeps action 1.
    EXPECT_TRUE(target->Copy(source));
    EXPECT_EQ(target->CanUndo(), 0);
    EXPECT_STREQ(source->GetDescription(), "Edit 1");
    EXPECT_EQ(journal.events, std::vector<std::string>{"destroy 2"});
    // From an object of another class nothing changes.
    target->Add(new CountingAction(journal, 3));
    // Any object of another class would do; the printer serves as one that the copy must refuse.
    VObject* printer = SvrCreateObject(ClassId::VPrinter, nullptr);
    EXPECT_FALSE(target->Copy(printer));
    EXPECT_STREQ(target->GetDescription(), "Edit 3");
    SvrDeleteObject(printer);
    SvrDeleteObject(source);
    SvrDeleteObject(target);
    // Action 2 went with the copy, 1 with the source and 3 with the target, one destroy each.
    EXPECT_EQ(journal.Count("destroy 1") + journal.Count("destroy 2") + journal.Count("destroy 3"), 3);
}

} // namespace
