// Undoable cell writes: the action is in the undo list before the value is written, so a
// notification handler that undoes "the last action" undoes this very edit; the memory action
// restores its object's value.
#include "gridfixture.h"

#include "editactions.h"

using namespace gridtest;

namespace {

// Undoes the newest action of the list once, while a write of the watched property is
// announced.
class UndoingHook final : public VServerHook {
public:
    UndoingHook(VUndoList* list, VRtti* object) : list_(list), object_(object) {}
    void OnMessage(uint32_t, void* data) override {
        auto* message = static_cast<PropSetMessage*>(data);
        if (!armed || message->Object != object_ || message->Index != tpDistance) return;
        armed = false;
        list_->Undo();
        ++undone;
    }
    bool armed = false;
    int undone = 0;

private:
    VUndoList* list_;
    VRtti* object_;
};

class Actions : public GridTest {};

} // namespace

TEST_F(Actions, UndoingTheLastActionWhileAWriteNotifiesUndoesThatWrite) {
    VRtti* thing = NewThing(3.25, "A");
    AddRow(0, thing, {Cell(tpDistance, 1), Cell(tpName, 2)}, "STN");
    ASSERT_TRUE(grid->SetCurrentCell(0, 2));
    Type("Earlier");
    Key(VK_RETURN);
    ASSERT_EQ(grid->undo_->CanUndo(), 1);

    UndoingHook hook(grid->undo_, thing);
    ASSERT_TRUE(SvrAddHook(&hook, hmPropSet));
    hook.armed = true;
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("9");
    Key(VK_RETURN);
    SvrRemoveHook(&hook, hmPropSet);

    EXPECT_EQ(hook.undone, 1);
    EXPECT_EQ(Distance(thing), 3.25);
    EXPECT_EQ(Name(thing), "Earlier");
    ASSERT_EQ(grid->undo_->CanUndo(), 1); // the earlier edit is still there
    grid->undo_->Undo();
    EXPECT_EQ(Name(thing), "A");
    EXPECT_EQ(grid->undo_->CanUndo(), 0);
}

TEST_F(Actions, AMemoryActionRestoresTheValueItWasMadeWith) {
    VRtti* thing = NewThing(2.5, "A");
    auto* action = new ActionEditMem(thing, kThingClass, 0, tpDistance, "Edit");
    double later = 7.0;
    ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpDistance, &later));
    EXPECT_STREQ(action->GetDescription(), "Edit");
    action->Apply();
    EXPECT_EQ(Distance(thing), 2.5);
    action->Destroy();
}

TEST_F(Actions, AStringActionKeepsItsOwnReferenceToTheOldString) {
    VRtti* thing = NewThing(2.5, "Old name");
    auto* action = new ActionEditMem(thing, kThingClass, 0, tpName, "Paste");
    VString* replacement = SvrCreateStringA("New name", 0, -1);
    ASSERT_TRUE(SvrSetPropValue(thing, kThingClass, tpName, &replacement));
    replacement->Release();
    action->Apply();
    EXPECT_EQ(Name(thing), "Old name");
    action->Destroy();
    EXPECT_EQ(Name(thing), "Old name");
}

TEST_F(Actions, WithoutAnUndoListTheValueIsWrittenWithoutAnAction) {
    VRtti* thing = NewThing(2.5, "A");
    AddRow(0, thing, {Cell(tpDistance, 1)}, "STN");
    VUndoList* list = grid->undo_;
    grid->undo_ = nullptr;
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    Type("4");
    Key(VK_RETURN);
    grid->undo_ = list;
    EXPECT_EQ(Distance(thing), 4.0);
    EXPECT_EQ(list->CanUndo(), 0);
}

TEST_F(Actions, AWriteThatFailsLeavesNoActionBehind) {
    VRtti* thing = NewThing(2.5, "A");
    AddRow(0, thing, {Cell(tpCode, 1), Cell(tpName, 2)}, "STN");
    ASSERT_TRUE(grid->SetCurrentCell(0, 2));
    Type("Earlier");
    Key(VK_RETURN);
    ASSERT_EQ(grid->undo_->CanUndo(), 1);
    ASSERT_TRUE(grid->SetCurrentCell(0, 1));
    EXPECT_EQ(Text(0, 1), "Code: 1");
    Type("13");
    Key(VK_RETURN);
    int32_t code = 0;
    ASSERT_TRUE(SvrGetPropValue(thing, kThingClass, tpCode, &code));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Text(0, 1), "Code: 1");
    ASSERT_EQ(grid->undo_->CanUndo(), 1);
    EXPECT_STREQ(grid->undo_->GetDescription(), "Edit");
    grid->undo_->Undo(); // the earlier edit, untouched by the failed one
    EXPECT_EQ(Name(thing), "A");
    EXPECT_EQ(grid->undo_->CanUndo(), 0);

    Type("14"); // a write that succeeds has its action
    Key(VK_RETURN);
    ASSERT_TRUE(SvrGetPropValue(thing, kThingClass, tpCode, &code));
    EXPECT_EQ(code, 14);
    EXPECT_EQ(grid->undo_->CanUndo(), 1);
}
