// The field book settings object: its creation, Copy, and Execute, which runs the dialog.
#include "settingsobject.h"

#include <commctrl.h>

#include "baselib/sharedheap.h"
#include "fbsettingdlg.h"
#include "objserver/classids.h"

namespace {

// The module name the assertions report.
const char kSource[] = "fbsetdlg";

// Takes a further reference for the object that will keep the string, which that object must
// release later. A null string passes through as null.
VString* Referenced(VString* text) {
    return text ? text->AddRef() : nullptr;
}

} // namespace

CFBSettingsDlg::CFBSettingsDlg(const VFBSettingsDlg::Ctor& record)
    : owner_(record.Owner), profileFile_(Referenced(record.ProfileFile)), formatters_(record.UnitSettings),
      fieldBookList_(record.FieldBookList), fieldBook_(record.FieldBook) {}

CFBSettingsDlg::~CFBSettingsDlg() {
    // Gives back the one reference that the constructor or Copy took; the other pointers are not
    // released here.
    if (profileFile_) profileFile_->Release();
}

bool CFBSettingsDlg::Copy(VObject* source) {
    VMetaClass* meta = source ? source->GetMetaClass() : nullptr;
    if (!meta || meta->GetId() != ClassId::VFBSettingsDlg) {
        _XebAssert(kSource, 24, "Passed objects class does not match this object in CFBSettingsDlg::Copy");
        return false;
    }
    // The class id checked above is what makes this downcast valid, so the check must stay in
    // front of it.
    auto* other = static_cast<CFBSettingsDlg*>(static_cast<VFBSettingsDlg*>(source));
    // The new reference is taken before the old one is released. If both objects share one string,
    // or source is this object, releasing first could destroy it.
    VString* profileFile = Referenced(other->profileFile_);
    if (profileFile_) profileFile_->Release();
    profileFile_ = profileFile;
    owner_ = other->owner_;
    formatters_ = other->formatters_;
    fieldBookList_ = other->fieldBookList_;
    fieldBook_ = other->fieldBook_;
    return true;
}

void CFBSettingsDlg::Destroy() {
    delete this;
}

int CFBSettingsDlg::Execute() {
    // A prototype has no field book, so it returns 0 without showing a dialog.
    if (!fieldBook_) return 0;
    // The dialog's up-down controls are the system's common controls.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    TWindow owner(owner_);
    const char* profile = profileFile_ && profileFile_->GetText() ? profileFile_->GetText() : "";
    FBSettingDlg dialog(&owner, profile, formatters_, fieldBookList_, fieldBook_);
    return dialog.Execute();
}

// A nonzero defaultFlag or a null record gives the prototype.
VObject* CreateFBSettingsDlg(uint32_t defaultFlag, void* creationRecord) {
    CFBSettingsDlg* object =
        !defaultFlag && creationRecord
            ? new CFBSettingsDlg(*static_cast<const VFBSettingsDlg::Ctor*>(creationRecord))
            : new CFBSettingsDlg();
    return object->Impl();
}
