// CImpZKC (class 0x450E, interface VImpZKC): the memory-card image importer. It keeps only
// its file-type list and its owner window from one file to the next; zkcimport.h reads each.
#pragma once

#include "converter.h"

class CImpZKC final : public Converter<VImpZKC, CImpZKC> {
public:
    CImpZKC(HWND owner, bool withList);

    bool Copy(VObject* source) override;
    uint32_t Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                    VFieldBook* fieldBook, VProgress* progress) override;
    // The importer takes no transformation folder: the text is released unread.
    void SetOptionString(VString* text) override;
    VObject* Impl() override { return this; }
};

VObject* CreateImpZKC(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gImpZKCMetaClass;
