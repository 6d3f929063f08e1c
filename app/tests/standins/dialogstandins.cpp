// The stand-ins of the field book settings dialog and the field book usage dialog: each
// records how it was made and run; the usage dialog ticks the books its state names.
#include <string.h>

#include "booksettings/booksettings.h"
#include "classservices.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "standinclasses.h"
#include "standins.h"

namespace {

// Two fake dialogs share the file-level state below, which tests fill in before a run and read
// afterwards. A factory copies the creation record into a new object, Execute reports into the
// state or acts on the store, and Destroy deletes the object. Nothing here opens a window, so
// Execute returns at once.
SettingsStandInState gSettings;
UsageStandInState gUsage;

class StandInSettings final : public VFBSettingsDlg {
public:
    explicit StandInSettings(const Ctor& record) : record_(record) {
        // Copies the raw bytes of the record, pointers included, so the record must be at least as
        // large as the state's array. The pointers in that copy hold no reference; only the
        // profile file is kept alive, by the AddRef below that Destroy pairs with a Release.
        memcpy(gSettings.record, &record, sizeof gSettings.record);
        if (record_.ProfileFile) record_.ProfileFile->AddRef();
    }
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        if (record_.ProfileFile) record_.ProfileFile->Release();
        ++gSettings.destroyed;
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gSettingsStandInMeta; }
    int Execute() override {
        ++gSettings.executed;
        if (record_.ProfileFile && record_.ProfileFile->GetText())
            gSettings.profileFile = record_.ProfileFile->GetText();
        // Starts as null so that a property read that yields no string is skipped, leaving
        // bookName as it was. A string that does arrive is released here once its text is copied.
        VString* name = nullptr;
        if (record_.FieldBook &&
            SvrGetPropValue(static_cast<VRtti*>(static_cast<VObject*>(record_.FieldBook)),
                            ClassId::VFieldBook, FieldBookProp::Name, &name) &&
            name) {
            gSettings.bookName = name->GetText() ? name->GetText() : "";
            name->Release();
        }
        if (record_.FieldBookList)
            gSettings.listCount = static_cast<VDBContainerBase*>(record_.FieldBookList)->Count();
        return IDOK;
    }
    VObject* Impl() override { return this; }

private:
    Ctor record_;
};

class StandInUsage final : public VFBUsageDlg {
public:
    explicit StandInUsage(const Ctor& record) : record_(record) { gUsage.owner = record.Owner; }
    bool Copy(VObject*) override { return false; }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gUsageStandInMeta; }
    int Execute() override {
        ++gUsage.executed;
        // With the default answer 2 (IDCANCEL) the store is left untouched; books are ticked only
        // on IDOK.
        if (gUsage.answer != IDOK || !record_.Database || !record_.Project) return gUsage.answer;
        VDB* db = record_.Database;
        VObject* list = db->GetContainer(record_.Project->GetFBListId(), 0);
        if (!list) return gUsage.answer;
        auto* books = static_cast<VDBContainerBase*>(list);
        int position = 0;
        // The position advances in the loop header, so a book that cannot be opened still uses up
        // its place in the list.
        for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId(), ++position) {
            VObject* book = db->GetObject(id, 0);
            if (!book) continue;
            // Each opened book is written, ticked or not, which clears earlier ticks. With select
            // {0, 2} and three books, they get TRUE, FALSE, TRUE.
            BOOL selected = FALSE;
            for (int chosen : gUsage.select)
                selected = selected || chosen == position;
            SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Selected,
                            &selected);
            db->ReleaseObject(book);
        }
        db->ReleaseContainer(list);
        return gUsage.answer;
    }
    VObject* Impl() override { return this; }

private:
    Ctor record_;
};

} // namespace

VMetaClass* gSettingsStandInMeta = nullptr;
VMetaClass* gUsageStandInMeta = nullptr;

VObject* CreateSettingsStandIn(uint32_t, void* record) {
    if (gSettings.refuseCreation || !record) return nullptr;
    return (new StandInSettings(*static_cast<VFBSettingsDlg::Ctor*>(record)))->Impl();
}

VObject* CreateUsageStandIn(uint32_t, void* record) {
    if (!record) return nullptr;
    return (new StandInUsage(*static_cast<VFBUsageDlg::Ctor*>(record)))->Impl();
}

// Assigns fresh values in place, so pointers obtained from the exports below stay valid.
void ResetDialogStandIns() {
    gSettings = SettingsStandInState();
    gUsage = UsageStandInState();
}

extern "C" SettingsStandInState* SettingsStandIn() {
    return &gSettings;
}

extern "C" UsageStandInState* UsageStandIn() {
    return &gUsage;
}
