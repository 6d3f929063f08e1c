// The unit settings object: its creation, Copy, and Execute, which runs the sheet.
#include "unitsdlgobject.h"

#include "baselib/sharedheap.h"
#include "unitsettingdlg.h"

namespace {

// The module name the assertions report.
const char kSource[] = "unitdlgo";

// Takes a reference for whoever keeps the result and passes null through. Each string kept this
// way needs one Release, which the destructor and Copy give.
VString* Referenced(VString* text) {
    return text ? text->AddRef() : nullptr;
}

} // namespace

CusUnitsDlg::CusUnitsDlg(const VusUnitsDlg::Ctor& record)
    : formatters_(record.FormatterSet), profileFile_(Referenced(record.ProfileFile)),
      section_(Referenced(record.Section)), owner_(reinterpret_cast<HWND>(uintptr_t(record.OwnerWindow))) {}

CusUnitsDlg::~CusUnitsDlg() {
    if (profileFile_) profileFile_->Release();
    if (section_) section_->Release();
}

bool CusUnitsDlg::Copy(VObject* source) {
    if (!source) {
        _XebAssert(kSource, 24, "Invalid pointer passed to CusUnitsDlg::Copy");
        return false;
    }
    VMetaClass* meta = source->GetMetaClass();
    if (!meta || meta->GetId() != ClassId::VusUnitsDlg) {
        _XebAssert(kSource, 24, "Passed objects class does not matchthis object inCusUnitsDlg::Copy");
        return false;
    }
    auto* other = static_cast<CusUnitsDlg*>(static_cast<VusUnitsDlg*>(source));
    formatters_ = other->formatters_;
    owner_ = other->owner_;
    // The new references are taken before the old ones are released. When an object is copied onto
    // itself, or both hold the same string, the count cannot reach zero while the string is still
    // wanted.
    VString* profileFile = Referenced(other->profileFile_);
    VString* section = Referenced(other->section_);
    if (profileFile_) profileFile_->Release();
    if (section_) section_->Release();
    profileFile_ = profileFile;
    section_ = section;
    return true;
}

void CusUnitsDlg::Destroy() {
    delete this;
}

void CusUnitsDlg::Execute() {
    if (!formatters_) return;
    // Declared before the dialog, so this wrapper of the borrowed handle is destroyed after the
    // sheet that points to it.
    TWindow owner(owner_);
    UnitSettingDlg dialog(&owner, profileFile_, section_, formatters_);
    // Without a working set there is nothing the sheet could edit: it does not open.
    if (!dialog.HasWorkingSet()) return;
    dialog.Execute();
}

// A nonzero flag makes the prototype, and the record is then not read; otherwise the record must
// be a VusUnitsDlg::Ctor. With neither, it asserts but still returns an empty object, whose
// Execute ends at once because it has no formatter set.
VObject* CreateUnitsDlg(uint32_t defaultFlag, void* creationRecord) {
    CusUnitsDlg* object;
    if (defaultFlag) {
        object = new CusUnitsDlg();
    } else if (creationRecord) {
        object = new CusUnitsDlg(*static_cast<const VusUnitsDlg::Ctor*>(creationRecord));
    } else {
        _XebAssert(kSource, 40, nullptr);
        object = new CusUnitsDlg();
    }
    VObject* result = object ? object->Impl() : nullptr;
    if (!result) _XebAssert(kSource, 35, nullptr);
    return result;
}
