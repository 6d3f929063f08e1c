// CImpVQX: the data-collector importer object.
#include "cimpvqx.h"

#include "strings.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"

#include <new>

// Imports data-collector files, with a new VQXFileImport for each call. What must outlast one file
// sits in memory_, which each import receives, so files of one command need the same object.
// SetOptionString has to come before Import for its folder to count.
VMetaClass* gImpVQXMetaClass = nullptr;

CImpVQX::CImpVQX(HWND owner, bool withList)
    : Converter(&gImpVQXMetaClass, owner, withList, XchangeString::kVQXFiles, ClassId::VImpVQX) {}

bool CImpVQX::Copy(VObject* source) {
    CImpVQX* other = SameClass(source);
    if (!other) return false;
    SwapShared(*other);
    std::swap(memory_, other->memory_);
    return true;
}

uint32_t CImpVQX::Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                         VFieldBook* fieldBook, VProgress* progress) {
    if (!entry || !entry->extension || !database || !rawData || !project || !fieldBook) return 0;
    xchange::ImportTarget target = {entry->extension, database, rawData, project,
                                    fieldBook,        progress, owner_};
    xchange::VQXFileImport file(target, memory_);
    return file.Run();
}

void CImpVQX::SetOptionString(VString* text) {
    // Null clears the folder. The text is read before Release, which may destroy it.
    memory_.transformFolder = text ? text->GetText() : "";
    if (text) text->Release();
}

VObject* CreateImpVQX(uint32_t defaultFlag, void* creationRecord) {
    // A nonzero defaultFlag creates the importer without its file-type list.
    CImpVQX* importer = new (std::nothrow) CImpVQX(OwnerOf(creationRecord), !defaultFlag);
    return importer ? importer->Impl() : nullptr;
}
