// CImpZKC: the memory-card image importer object.
#include "cimpzkc.h"

#include "strings.h"
#include "zkcimport.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"

#include <new>

// Imports memory-card images by checking the arguments, bundling them into a target and running a
// new CardFileImport on it. The importer keeps nothing of its own between files, so Copy has only
// the shared base state to exchange.
VMetaClass* gImpZKCMetaClass = nullptr;

CImpZKC::CImpZKC(HWND owner, bool withList)
    : Converter(&gImpZKCMetaClass, owner, withList, XchangeString::kZKCFiles, ClassId::VImpZKC) {}

bool CImpZKC::Copy(VObject* source) {
    CImpZKC* other = SameClass(source);
    if (!other) return false;
    SwapShared(*other);
    return true;
}

uint32_t CImpZKC::Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                         VFieldBook* fieldBook, VProgress* progress) {
    if (!entry || !entry->extension || !database || !rawData || !project || !fieldBook) return 0;
    xchange::ImportTarget target = {entry->extension, database, rawData, project,
                                    fieldBook,        progress, owner_};
    xchange::CardFileImport file(target);
    return file.Run();
}

void CImpZKC::SetOptionString(VString* text) {
    // The option has no effect on this importer; the reference is released because the call takes
    // it over.
    if (text) text->Release();
}

VObject* CreateImpZKC(uint32_t defaultFlag, void* creationRecord) {
    // The list is built only when defaultFlag is zero. A failed allocation gives null instead of
    // throwing.
    CImpZKC* importer = new (std::nothrow) CImpZKC(OwnerOf(creationRecord), !defaultFlag);
    return importer ? importer->Impl() : nullptr;
}
