// CExportTdf: the text-format exporter object of raw data.
#include "cexptdf.h"

#include "cimptdf.h"
#include "filechoice.h"
#include "tdfexport.h"

#include "objserver/classids.h"

#include <new>

// Exports raw data through a text-format definition chosen by the entry. Export finds the
// definition, has a new engine load it, closes it and only then runs the engine. A missing
// required argument, definition or successful load gives 0.
VMetaClass* gExportTdfMetaClass = nullptr;

CExportTdf::CExportTdf(HWND owner) : Converter(&gExportTdfMetaClass, owner, false, 0, ClassId::VExpTDF) {}

bool CExportTdf::Copy(VObject* source) {
    CExportTdf* other = SameClass(source);
    if (!other) return false;
    SwapShared(*other);
    return true;
}

VLinkList* CExportTdf::GetFileTypes(void* arguments) {
    // Frees the list handed out by the previous call, so callers must not hold on to it.
    xchange::FreeFileTypeList(fileTypes_);
    fileTypes_ = xchange::ListDefinitionFiles(arguments, ClassId::VExpTDF, owner_);
    return fileTypes_;
}

uint32_t CExportTdf::Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                            VProgress* progress, VString**) {
    if (!entry || !entry->extension || !database || !list || !project) return 0;
    HINIFILE definition = xchange::FindEntryDefinition(*entry, owner_);
    if (!definition) return 0;
    xchange::ExportTarget target = {entry->extension, database, list, project, progress, owner_};
    xchange::export_data engine(target);
    engine.file = definition;
    engine.exporting = true;
    bool loaded = engine.LoadDefinition();
    // Run works from what LoadDefinition has taken in, so the handle is closed before it, and also
    // when loading failed. Clearing the pointer keeps the engine from holding a closed file.
    ini_Close(definition, 0);
    engine.file = nullptr;
    return loaded ? engine.Run() : 0;
}

VObject* CreateExportTdf(uint32_t, void* creationRecord) {
    CExportTdf* exporter = new (std::nothrow) CExportTdf(OwnerOf(creationRecord));
    return exporter ? exporter->Impl() : nullptr;
}
