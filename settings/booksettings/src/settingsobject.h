// CFBSettingsDlg, the field book settings object of class 0x4800, and its factory.
#pragma once

#include <windows.h>

#include "booksettings/booksettings.h"

extern VMetaClass* gFBSettingsDlgMetaClass;

class CFBSettingsDlg final : public VFBSettingsDlg {
public:
    // The prototype: nothing to edit, not to be run.
    CFBSettingsDlg() = default;
    explicit CFBSettingsDlg(const VFBSettingsDlg::Ctor& record);

    bool Copy(VObject* source) override;
    void Destroy() override;
    VMetaClass* GetMetaClass() override { return gFBSettingsDlgMetaClass; }
    int Execute() override;
    VObject* Impl() override { return this; }

private:
    ~CFBSettingsDlg();

    HWND owner_ = nullptr;
    VString* profileFile_ = nullptr; // own reference; null allowed
    VFmtParseAll* formatters_ = nullptr;
    VObject* fieldBookList_ = nullptr;
    VFieldBook* fieldBook_ = nullptr;
};

VObject* CreateFBSettingsDlg(uint32_t defaultFlag, void* creationRecord);
