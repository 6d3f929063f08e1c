// The undoable cell edits.
#include "editactions.h"

#include <string.h>

#include "cellmechanic.h"
#include "dbstore/dbstore.h"
#include "objserver/objserver.h"

namespace {

// A STRING property's saved value is a reference of the action's own.
bool HoldsString(uint32_t classId, uint16_t index) {
    // A class without metadata counts as holding no string. Enum, object and class id properties
    // are ruled out before the type is compared, so their saved bytes are not released as a
    // string.
    VMetaClass* meta = SvrGetMetaClass(classId);
    return meta && !meta->IsPropEnum(index) && !meta->IsPropObject(index) && !meta->IsPropClassId(index) &&
           meta->GetPropType(index) == vtString;
}

} // namespace

// Must be constructed before the edit is written, because the value read here is the one undo
// restores.
Action::Action(VRtti* object, uint32_t classId, uint32_t element, uint16_t index, const char* description)
    : classId_(classId), element_(element), index_(index),
      description_(SvrCreateStringA(description ? description : "", 0, -1)) {
    // After a failed read the buffer is all zero, so the destructor finds a null string pointer
    // and releases nothing.
    if (!SvrGetPropArrayRange(object, classId_, index_, element_, 1, oldValue_))
        memset(oldValue_, 0, sizeof oldValue_);
}

Action::~Action() {
    if (HoldsString(classId_, index_)) {
        VString* saved = nullptr;
        memcpy(&saved, oldValue_, sizeof saved);
        if (saved) saved->Release();
    }
    if (description_) description_->Release();
    // The watched flag belongs to the caller and must still exist at this point.
    if (alive_) *alive_ = false;
}

void Action::Destroy() {
    delete this;
}

const char* Action::GetDescription() {
    return description_ ? description_->GetText() : "";
}

// The saved value stays in the action, which releases a string only in its destructor.
void Action::Restore(VRtti* object) {
    SvrSetPropArrayRange(object, classId_, index_, element_, 1, oldValue_);
}

// Keeps the bare pointer without taking a reference, so the object must still exist when Apply
// runs.
ActionEditMem::ActionEditMem(VRtti* object, uint32_t classId, uint32_t element, uint16_t index,
                             const char* description)
    : Action(object, classId, element, index, description), object_(object) {}

void ActionEditMem::Apply() {
    if (Armed()) Restore(object_);
}

// Stores the object's id, not its pointer, so the object need not stay loaded until the undo.
ActionEditDB::ActionEditDB(VDB* database, VRtti* object, uint32_t classId, uint32_t element, uint16_t index,
                           const char* description)
    : Action(object, classId, element, index, description), database_(database),
      objectId_(DatabaseObjectId(object)) {}

void ActionEditDB::Apply() {
    if (!Armed() || !database_) return;
    VObject* fetched = database_->GetObject(objectId_, 0);
    if (!fetched) return; // the record is gone: nothing to restore
    Restore(static_cast<VRtti*>(fetched));
    // Pairs with GetObject above and comes after Restore, which still needs the object.
    database_->ReleaseObject(fetched);
}
