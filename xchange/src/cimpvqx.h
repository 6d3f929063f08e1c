// CImpVQX (class 0x4503, interface VImpVQX): the data-collector importer. One object reads
// every file of one import command (vqximport.h reads each); it keeps the transformation
// folder it was handed and what one file leaves for the next (ImporterMemory).
#pragma once

#include "converter.h"
#include "vqximport.h"

class CImpVQX final : public Converter<VImpVQX, CImpVQX> {
public:
    // The owner window takes the messages; withList builds the file-type list.
    CImpVQX(HWND owner, bool withList);

    bool Copy(VObject* source) override;
    uint32_t Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                    VFieldBook* fieldBook, VProgress* progress) override;
    void SetOptionString(VString* text) override;
    VObject* Impl() override { return this; }

private:
    xchange::ImporterMemory memory_;
};

VObject* CreateImpVQX(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gImpVQXMetaClass;
