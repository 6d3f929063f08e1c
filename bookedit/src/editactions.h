// The undoable cell edits: an Action keeps the property (class level, index, element), the
// value it held before the edit and a description; undoing writes the old value back, which
// the object server announces with hook message 5 so every grid that shows it refreshes.
// ActionEditMem edits an object in memory, ActionEditDB a database object that it fetches by
// its id when it is undone (an object that can no longer be fetched is left alone).
#pragma once

#include <stdint.h>

#include "apptools/undolist.h"
#include "bookedit/celldescr.h"

class VDB;
class VRtti;
class VString;

class Action : public VAction {
public:
    void Destroy() override;
    const char* GetDescription() override;

    // Makes Apply do nothing: the edit it recorded never took place.
    void Disarm() { armed_ = false; }
    // The flag is cleared when the action is destroyed.
    void WatchLife(bool* alive) { alive_ = alive; }

protected:
    // Reads the property's current value from the object as the value to restore.
    Action(VRtti* object, uint32_t classId, uint32_t element, uint16_t index, const char* description);
    virtual ~Action();
    void Restore(VRtti* object);
    bool Armed() const { return armed_; }

private:
    uint32_t classId_;
    uint32_t element_;
    uint16_t index_;
    VString* description_ = nullptr;
    unsigned char oldValue_[24] = {};
    bool armed_ = true;
    bool* alive_ = nullptr;
};

class ActionEditMem : public Action {
public:
    ActionEditMem(VRtti* object, uint32_t classId, uint32_t element, uint16_t index, const char* description);
    void Apply() override;

private:
    VRtti* object_;
};

class ActionEditDB : public Action {
public:
    ActionEditDB(VDB* database, VRtti* object, uint32_t classId, uint32_t element, uint16_t index,
                 const char* description);
    void Apply() override;

private:
    VDB* database_;
    int32_t objectId_;
};
