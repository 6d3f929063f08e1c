// The definitions object: Copy (it holds no data) and Execute, which runs the manager.
#include "definitionsobject.h"

#include <memory>

#include "managerdialog.h"
#include "winlib/module.h"

bool CFMTDEFSDLG::Copy(VObject* source) {
    if (!source) return false;
    VMetaClass* meta = source->GetMetaClass();
    return meta && meta->GetId() == ClassId::VFMTDEFSDLG;
}

int CFMTDEFSDLG::Execute(HWND owner, const ExecuteRecord* record) {
    if (!record || !record->Folder) return -1;
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    StartDlg dialog(parent.get(), record->Folder);
    return dialog.Execute();
}

VObject* CreateDefinitionsObject(uint32_t, void*) {
    return (new CFMTDEFSDLG())->Impl();
}
