// CFBUsageDlg, the field book usage object of class 0x4A00, and its factory.
#pragma once

#include <windows.h>

#include "bookusage/bookusage.h"

extern VMetaClass* gFBUsageDlgMetaClass;

class CFBUsageDlg final : public VFBUsageDlg {
public:
    // The prototype: no owner, project or store, not to be run.
    CFBUsageDlg() = default;
    explicit CFBUsageDlg(const VFBUsageDlg::Ctor& record);

    bool Copy(VObject* source) override;
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gFBUsageDlgMetaClass; }
    int Execute() override;
    VObject* Impl() override { return this; }

private:
    ~CFBUsageDlg() = default;

    HWND owner_ = nullptr; // the three are borrowed
    VProject* project_ = nullptr;
    VDB* store_ = nullptr;
};

VObject* CreateFBUsageDlg(uint32_t defaultFlag, void* creationRecord);
