// CExportTdf (class 0x4506, interface VExpTDF): the text-format exporter of a field book's
// raw data. It lists the raw-data export formats of a definitions folder, finds the
// definition that the entry and the output file name (as the text-format importer does),
// loads its export side into one engine (tdfexport.h) and runs it.
#pragma once

#include "converter.h"

class CExportTdf final : public Converter<VExpTDF, CExportTdf> {
public:
    explicit CExportTdf(HWND owner);

    bool Copy(VObject* source) override;
    // Lists anew on every call; the list stays the exporter's.
    VLinkList* GetFileTypes(void* arguments) override;
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString** profile) override;
    VObject* Impl() override { return this; }
};

VObject* CreateExportTdf(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gExportTdfMetaClass;
