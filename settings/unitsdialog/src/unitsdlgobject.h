// CusUnitsDlg, the unit settings object of class 0x4000, and its factory.
#pragma once

#include <windows.h>

#include "unitsdialog/unitsdialog.h"

extern VMetaClass* gUnitsDlgMetaClass;

class CusUnitsDlg final : public VusUnitsDlg {
public:
    // The prototype: no strings, no formatter set, not to be run.
    CusUnitsDlg() = default;
    explicit CusUnitsDlg(const VusUnitsDlg::Ctor& record);

    bool Copy(VObject* source) override;
    void Destroy() override;
    VMetaClass* GetMetaClass() override { return gUnitsDlgMetaClass; }
    void Execute() override;
    VusUnitsDlg* Impl() override { return this; }

private:
    ~CusUnitsDlg();

    VFmtParseAll* formatters_ = nullptr; // borrowed from the caller
    VString* profileFile_ = nullptr;     // own references; null allowed
    VString* section_ = nullptr;
    HWND owner_ = nullptr; // borrowed
};

VObject* CreateUnitsDlg(uint32_t defaultFlag, void* creationRecord);
