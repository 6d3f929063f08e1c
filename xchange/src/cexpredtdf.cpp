// CExportRedTdf: the text-format exporter object of reduced points.
#include "cexpredtdf.h"

#include "cimptdf.h"
#include "filechoice.h"
#include "redtdfexport.h"

#include "objserver/classids.h"

#include <new>

// Exports reduced points through a text-format definition chosen by the entry. GetFileTypes offers
// the formats; Export then looks up the matching definition, lends its open handle to a fresh
// engine and returns the engine's result. No engine state passes from one export to the next.
VMetaClass* gExportRedTdfMetaClass = nullptr;

CExportRedTdf::CExportRedTdf(HWND owner)
    : Converter(&gExportRedTdfMetaClass, owner, false, 0, ClassId::VExpRedTDF) {}

bool CExportRedTdf::Copy(VObject* source) {
    CExportRedTdf* other = SameClass(source);
    if (!other) return false;
    SwapShared(*other);
    return true;
}

VLinkList* CExportRedTdf::GetFileTypes(void* arguments) {
    // The previous list is freed first, so a pointer from an earlier call must not be used after
    // this one.
    xchange::FreeFileTypeList(fileTypes_);
    fileTypes_ = xchange::ListDefinitionFiles(arguments, ClassId::VExpRedTDF, owner_);
    return fileTypes_;
}

uint32_t CExportRedTdf::Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                               VProgress* progress, VString**) {
    if (!entry || !entry->extension || !database || !list || !project) return 0;
    HINIFILE definition = xchange::FindEntryDefinition(*entry, owner_);
    if (!definition) return 0;
    xchange::ExportTarget target = {entry->extension, database, list, project, progress, owner_};
    xchange::ReducedTextExport engine(target);
    engine.file = definition;
    engine.exporting = true;
    uint32_t result = engine.Run();
    // The definition stays open throughout Run and is closed here on success and failure alike;
    // the engine's pointer is then cleared because the engine outlives the handle.
    ini_Close(definition, 0);
    engine.file = nullptr;
    return result;
}

VObject* CreateExportRedTdf(uint32_t, void* creationRecord) {
    CExportRedTdf* exporter = new (std::nothrow) CExportRedTdf(OwnerOf(creationRecord));
    return exporter ? exporter->Impl() : nullptr;
}
