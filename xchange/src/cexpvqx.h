// CExpVQX (class 0x4504, interface VExpVQX) and CExpVQX57 (class 0x450D, interface
// VExpVQX57): the raw-data exporters of the short and the long layout, one design over
// RawDataExport. Each keeps the field book handed by SetFieldBook (not counted) and reads its
// settings at every export.
#pragma once

#include "converter.h"
#include "rawexport.h"
#include "vqxformat.h"

template <class Interface>
class CRawDataExporter final : public Converter<Interface, CRawDataExporter<Interface>> {
    using Base = Converter<Interface, CRawDataExporter<Interface>>;

public:
    CRawDataExporter(VMetaClass** metaClass, HWND owner, bool withList, unsigned descriptionId, uint32_t kind,
                     int32_t lineLayout)
        : Base(metaClass, owner, withList, descriptionId, kind), lineLayout_(lineLayout) {}

    bool Copy(VObject* source) override {
        CRawDataExporter* other = this->SameClass(source);
        if (!other) return false;
        this->SwapShared(*other);
        std::swap(fieldBook_, other->fieldBook_);
        return true;
    }
    // The answer of WriteFile: 0 whenever the file is not complete.
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString**) override {
        return WriteFile(entry, database, list, project, progress);
    }
    void SetFieldBook(VFieldBook* fieldBook) override { fieldBook_ = fieldBook; }
    VObject* Impl() override { return this; }
    virtual uint32_t WriteFile(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                               VProgress* progress) {
        if (!entry || !entry->extension || !database || !list || !project) return 0;
        xchange::ExportTarget target = {entry->extension, database, list, project, progress, this->owner_};
        xchange::RawDataExport file(target, xchange::ReadBookSettings(fieldBook_), lineLayout_);
        return file.Run();
    }

private:
    int32_t lineLayout_;
    VFieldBook* fieldBook_ = nullptr;
};

using CExpVQX = CRawDataExporter<VExpVQX>;
using CExpVQX57 = CRawDataExporter<VExpVQX57>;

VObject* CreateExpVQX(uint32_t defaultFlag, void* creationRecord);
VObject* CreateExpVQX57(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gExpVQXMetaClass;
extern VMetaClass* gExpVQX57MetaClass;
