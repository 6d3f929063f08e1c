// CCoordSys: the coordinate-system object (class 0x2010), the manager's one entry for other
// modules. It reads the current transformation sequence named in a profile section and
// writes it back, shows a sequence read-only, and runs the manager, after which it announces
// the current sequence with hook message 768. It holds no sequence of its own; while it lives
// the tree pictures are loaded.
#pragma once

#include "coordsysmgr/coordsys.h"

class CCoordSys final : public VCoordSys {
public:
    CCoordSys();

    bool Copy(VObject* source) override;
    void Destroy() override;
    VMetaClass* GetMetaClass() override;
    // The section's "Directory", "FileName" and "SeqName": the sequence of that name, taken out
    // of the file that held it, the caller's alone; none for an empty file or sequence name, a
    // file that does not open or a name that is not in it.
    VObject* LoadCurrent(const char* profileFile, const char* section) override;
    void SaveCurrent(const char* profileFile, const char* section, VObject* sequence) override;
    void ViewSystem(HWND owner, VFmtParseAll* units, VObject* sequence) override;
    bool RunManager(HWND owner, VFmtParseAll* units, VObject** current, const char* profileFile,
                    const char* section, uint16_t flags) override;
    VCoordSys* Impl() override { return this; }

    bool IsRestricted() const { return restricted_; }

private:
    ~CCoordSys();

    bool restricted_ = false;
};

extern VMetaClass* gCoordSysMeta;
// Every path builds the same object: the arguments are not used.
VObject* CreateCoordSys(uint32_t defaultFlag, void* creationRecord);
