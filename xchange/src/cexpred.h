// CExpRED41 (class 0x450A, interface VExpRED41) and CExpRED57 (class 0x450B, interface
// VExpRED57): the reduced-point exporters of the short and the long layout, one design over
// ReducedPointExport. They have no SetFieldBook: the settings come from the program's profile.
#pragma once

#include "converter.h"
#include "redexport.h"
#include "vqxformat.h"

#include "objserver/vstring.h"

template <class Interface>
class CReducedExporter final : public Converter<Interface, CReducedExporter<Interface>> {
    using Base = Converter<Interface, CReducedExporter<Interface>>;

public:
    CReducedExporter(VMetaClass** metaClass, HWND owner, bool withList, unsigned descriptionId, uint32_t kind,
                     int32_t lineLayout)
        : Base(metaClass, owner, withList, descriptionId, kind), lineLayout_(lineLayout) {}

    bool Copy(VObject* source) override {
        CReducedExporter* other = this->SameClass(source);
        if (!other) return false;
        this->SwapShared(*other);
        return true;
    }
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString** profile) override {
        if (!entry || !entry->extension || !database || !list || !project) return 0;
        std::string profileFile = profile && *profile ? (*profile)->GetText() : "";
        xchange::ExportTarget target = {entry->extension, database, list, project, progress, this->owner_};
        xchange::ReducedPointExport file(target, xchange::ReadJobSettings(profileFile), lineLayout_);
        return file.Run();
    }
    VObject* Impl() override { return this; }

private:
    int32_t lineLayout_;
};

using CExpRED41 = CReducedExporter<VExpRED41>;
using CExpRED57 = CReducedExporter<VExpRED57>;

VObject* CreateExpRED41(uint32_t defaultFlag, void* creationRecord);
VObject* CreateExpRED57(uint32_t defaultFlag, void* creationRecord);
extern VMetaClass* gExpRED41MetaClass;
extern VMetaClass* gExpRED57MetaClass;
