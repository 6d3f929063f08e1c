// The field book usage object: its creation, Copy, and Execute, which runs the dialog.
#include "usagedlgobject.h"

#include "baselib/sharedheap.h"
#include "fbusagedlg.h"
#include "objserver/classids.h"

namespace {

// The module name the assertions report.
const char kSource[] = "fbusaged";

} // namespace

CFBUsageDlg::CFBUsageDlg(const VFBUsageDlg::Ctor& record)
    : owner_(record.Owner), project_(record.Project), store_(record.Database) {}

bool CFBUsageDlg::Copy(VObject* source) {
    VMetaClass* meta = source ? source->GetMetaClass() : nullptr;
    if (!meta || meta->GetId() != ClassId::VFBUsageDlg) {
        _XebAssert(kSource, 24, "Passed objects class does not match this object in CFBUsageDlg::Copy");
        return false;
    }
    // The id test above is what makes this downcast valid. Both objects then borrow the same
    // owner, project and store.
    auto* other = static_cast<CFBUsageDlg*>(static_cast<VFBUsageDlg*>(source));
    owner_ = other->owner_;
    project_ = other->project_;
    store_ = other->store_;
    return true;
}

int CFBUsageDlg::Execute() {
    // The prototype, or a record without a project or store, answers IDCANCEL (2) here, before a
    // window is made.
    if (!project_ || !store_) return IDCANCEL;
    // Declared before the dialog, its parent, so that it is destroyed after it.
    TWindow owner(owner_);
    FBUsageDlg dialog(&owner, project_, store_);
    return dialog.Execute() == IDOK ? IDOK : IDCANCEL;
}

VObject* CreateFBUsageDlg(uint32_t defaultFlag, void* creationRecord) {
    // A set default flag wins over a record: the object is then the empty prototype, whose Execute
    // answers IDCANCEL.
    CFBUsageDlg* object = !defaultFlag && creationRecord
                              ? new CFBUsageDlg(*static_cast<const VFBUsageDlg::Ctor*>(creationRecord))
                              : new CFBUsageDlg();
    return object->Impl();
}
