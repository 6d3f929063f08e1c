// CImportTdf (class 0x4505, interface VImpTDF): the text-format importer. It lists the import
// formats of a definitions folder, finds the definition that a chosen entry names, loads its
// import side into one engine per file (tdfimport.h) and runs it. The point ids of the last
// stations belong to the object, so they carry from file to file of one import command only.
#pragma once

#include "converter.h"
#include "tdfimport.h"

#include "nestcfg/nestcfg.h"

#include <string>

class CImportTdf final : public Converter<VImpTDF, CImportTdf> {
public:
    explicit CImportTdf(HWND owner);

    bool Copy(VObject* source) override;
    // Lists anew on every call; the list stays the importer's.
    VLinkList* GetFileTypes(void* arguments) override;
    uint32_t Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                    VFieldBook* fieldBook, VProgress* progress) override;
    void SetOptionString(VString* text) override;
    VObject* Impl() override { return this; }

private:
    xchange::StationMemory stations_;
};

namespace xchange {
// The open definition of the folder whose "TDF Description" has the entry's name (the
// description before " (*.") and the extension of the data file's name (after its last "."),
// both compared without case; none when no definition matches. A file that does not open or
// has no description is skipped.
HINIFILE FindDefinition(const char* folder, const char* description, const char* dataPath);
// The definition of the entry (its folder, its description and the data file's path in its
// extension field); none after message 113 over the owner window.
HINIFILE FindEntryDefinition(const FileTypeEntry& entry, HWND owner);
} // namespace xchange

VObject* CreateImportTdf(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gImportTdfMetaClass;
