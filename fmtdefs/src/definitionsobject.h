// CFMTDEFSDLG, the object of class 0x4508 that runs the definitions manager, and its factory.
#pragma once

#include "fmtdefs/fmtdefs.h"

extern VMetaClass* gDefinitionsMetaClass;

class CFMTDEFSDLG final : public VFMTDEFSDLG {
public:
    bool Copy(VObject* source) override;
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gDefinitionsMetaClass; }
    int Execute(HWND owner, const ExecuteRecord* record) override;
    VFMTDEFSDLG* Impl() override { return this; }
};

VObject* CreateDefinitionsObject(uint32_t defaultFlag, void* creationRecord);
