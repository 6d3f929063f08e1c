// The Helmert transformation dialog object declared in helmtrandlg.h.
#include "helmtrandlg.h"

#include "objserver/metaclass.h"
#include "transformdlg.h"
#include "winlib/module.h"

#include <memory>
#include <new>

// Holds the arguments for a Helmert dialog until it is run. CreateHelmTranDlg copies the creation
// record, Copy takes over another object's values, and Execute builds the dialog from them. Only
// the record itself is copied, so the objects its pointers name must still exist when Execute
// runs.
VMetaClass* gHelmTranDlgMeta = nullptr;

bool CHelmTranDlg::Copy(VObject* source) {
    // The class is checked before the downcast below, which verifies nothing itself.
    if (source == nullptr || source == this || source->GetMetaClass() == nullptr ||
        source->GetMetaClass()->GetId() != ClassId::VHelmTranDlg)
        return false;
    values_ = static_cast<CHelmTranDlg*>(static_cast<VHelmTranDlg*>(source))->values_;
    return true;
}

VMetaClass* CHelmTranDlg::GetMetaClass() {
    return gHelmTranDlgMeta;
}

void CHelmTranDlg::Execute() {
    if (values_.formatters == nullptr || values_.transformation == nullptr) return;
    // Declared before the dialog, the wrapper is destroyed after it. Without an owner handle the
    // dialog gets no parent.
    std::unique_ptr<TWindow> owner(values_.owner ? new TWindow(values_.owner, &GetCurrentModule()) : nullptr);
    TransformDlg dialog(owner.get(), values_.transformation, values_.selector, values_.formatters);
    dialog.Execute();
}

// A missing record gives an object with nothing to edit: its Execute does nothing.
VObject* CreateHelmTranDlg(uint32_t, void* creationRecord) {
    VHelmTranDlg::Ctor values = {};
    if (creationRecord != nullptr) values = *static_cast<const VHelmTranDlg::Ctor*>(creationRecord);
    return new (std::nothrow) CHelmTranDlg(values);
}
