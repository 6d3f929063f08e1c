// CExportRedTdf (class 0x4507, interface VExpRedTDF): the text-format exporter of reduced
// points. It lists the coordinate export formats of a definitions folder, finds the
// definition that the entry and the output file name (as the text-format importer does) and
// runs one engine (redtdfexport.h) on it.
#pragma once

#include "converter.h"

class CExportRedTdf final : public Converter<VExpRedTDF, CExportRedTdf> {
public:
    explicit CExportRedTdf(HWND owner);

    bool Copy(VObject* source) override;
    // Lists anew on every call; the list stays the exporter's.
    VLinkList* GetFileTypes(void* arguments) override;
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString** profile) override;
    VObject* Impl() override { return this; }
};

VObject* CreateExportRedTdf(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gExportRedTdfMetaClass;
