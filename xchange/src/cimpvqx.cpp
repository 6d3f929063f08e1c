// CImpVQX: the data-collector importer object.
#include "cimpvqx.h"

#include "filetypes.h"
#include "strings.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"

#include <new>
#include <utility>

VMetaClass* gImpVQXMetaClass = nullptr;

CImpVQX::CImpVQX(HWND owner, bool withList) : owner_(owner) {
    if (withList) fileTypes_ = xchange::NewFileTypeList(XchangeString::kVQXFiles, ClassId::VImpVQX);
}

CImpVQX::~CImpVQX() {
    xchange::FreeFileTypeList(fileTypes_);
}

bool CImpVQX::Copy(VObject* source) {
    VMetaClass* meta = source ? source->GetMetaClass() : nullptr;
    if (!meta || meta->GetId() != ClassId::VImpVQX || source == this) return false;
    CImpVQX* other = static_cast<CImpVQX*>(source);
    std::swap(owner_, other->owner_);
    std::swap(fileTypes_, other->fileTypes_);
    std::swap(memory_, other->memory_);
    return true;
}

void CImpVQX::Destroy() {
    delete this;
}

VMetaClass* CImpVQX::GetMetaClass() {
    return gImpVQXMetaClass;
}

VLinkList* CImpVQX::GetFileTypes(void*) {
    return fileTypes_;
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
    memory_.transformFolder = text ? text->GetText() : "";
    if (text) text->Release();
}

VObject* CreateImpVQX(uint32_t defaultFlag, void* creationRecord) {
    const VXchange::Ctor* record = static_cast<const VXchange::Ctor*>(creationRecord);
    if (defaultFlag) return new (std::nothrow) CImpVQX(nullptr, false);
    CImpVQX* importer = new (std::nothrow) CImpVQX(record ? record->owner : nullptr, true);
    return importer ? importer->Impl() : nullptr;
}
