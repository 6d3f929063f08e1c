// CUndoList: the undo stack of one editing window (class 0x0702), one run-time library list of
// VAction pointers with the newest action at the tail. The list owns its actions: every action
// leaves it through Undo (applied, then destroyed) or is destroyed by Clear, Copy or the
// list's own Destroy, so each is destroyed exactly once.
#include "apptools/undolist.h"

#include "classes.h"

namespace {

class CUndoList final : public VUndoList {
public:
    // 4-byte elements (the action pointers), nodes taken 16 at a time.
    CUndoList() : actions_(XebCreateLinkList(sizeof(VAction*), 16)) {}
    ~CUndoList() {
        if (!actions_) return;
        Clear();
        actions_->Destroy();
    }

    bool Copy(VObject* source) override {
        if (!SameClassAs<CUndoList>(source, ClassId::VUndoList)) return false;
        // Actions cannot be shared: the copy is an empty list.
        Clear();
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gUndoListMeta; }

    XebListNode* Add(VAction* action) override { return actions_ ? actions_->AddTail(&action) : nullptr; }
    int CanUndo() override { return actions_ && actions_->GetCount() > 0 ? 1 : 0; }
    const char* GetDescription() override {
        XebListNode* newest = actions_ ? actions_->GetTail() : nullptr;
        return newest ? XebNodePointer<VAction>(newest)->GetDescription() : nullptr;
    }
    void Clear() override {
        if (!actions_) return;
        for (XebListNode* node = actions_->GetHead(); node; node = node->next)
            if (VAction* action = XebNodePointer<VAction>(node)) action->Destroy();
        actions_->RemoveAll();
    }
    void Undo() override {
        XebListNode* newest = actions_ ? actions_->GetTail() : nullptr;
        if (!newest) return;
        VAction* action = XebNodePointer<VAction>(newest);
        // Off the list first, so an action whose Apply reaches the list again finds it
        // without itself.
        actions_->Remove(newest);
        if (!action) return;
        action->Apply();
        action->Destroy();
    }
    VObject* Impl() override { return this; }

private:
    VLinkList* actions_; // none only when the list could not be made
};

} // namespace

VObject* CreateUndoList(uint32_t, void*) {
    // Every form of creation makes an empty list; a creation record carries nothing for it.
    return (new CUndoList)->Impl();
}
