// CHelmTranDlg: the Helmert transformation dialog object (class 0x2013) through which other
// libraries open TransformDlg. It keeps the values of its creation record and builds, runs and
// destroys the dialog in each Execute.
#pragma once

#include "coordsysmgr/coordsys.h"

class CHelmTranDlg final : public VHelmTranDlg {
public:
    explicit CHelmTranDlg(const Ctor& values) : values_(values) {}

    bool Copy(VObject* source) override;
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override;
    void Execute() override;
    VHelmTranDlg* Impl() override { return this; }

private:
    Ctor values_;
};

extern VMetaClass* gHelmTranDlgMeta;
VObject* CreateHelmTranDlg(uint32_t defaultFlag, void* creationRecord);
