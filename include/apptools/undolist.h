// VUndoList (class 0x0702, apptools.dll) and VAction: the undo stack of one editing window.
// The editor performs an edit itself, then hands the action that reverts it to the list; the
// list knows nothing of what an action changes.
//
// Ownership: from Add on the list owns the action. Undo applies and destroys the newest action;
// Clear, Copy and the list's own Destroy destroy every action still held, each exactly once.
// GetDescription's text belongs to the newest action and is valid until that action goes.
// Created with SvrCreateObject(0x0702, null); a creation record is ignored. Window thread only.
#pragma once

#include "baselib/linklist.h"
#include "objserver/objects.h"

// An undoable action. Implemented by the editor's action classes; it has no class id.
// Slot order is part of the interface.
class VAction {
public:
    virtual void Destroy() = 0;
    // The text that names the action in the Undo command, owned by the action.
    virtual const char* GetDescription() = 0;
    // Reverts the change that the action recorded.
    virtual void Apply() = 0;
};

// Slot order is part of the interface: 0-2 are VObject's.
class VUndoList : public VObject {
public:
    // Puts the action on top (the tail of the list): its node, or none when the list cannot
    // grow (then the caller still owns the action).
    virtual XebListNode* Add(VAction* action) = 0;
    // 1 when the list holds an action, else 0.
    virtual int CanUndo() = 0;
    // The newest action's description; none for an empty list.
    virtual const char* GetDescription() = 0;
    // Destroys every action, oldest first, and empties the list.
    virtual void Clear() = 0;
    // Applies the newest action, destroys it and takes it off; nothing for an empty list.
    virtual void Undo() = 0;
    virtual VObject* Impl() = 0;
};
