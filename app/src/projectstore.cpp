// The open project in the store: a new project's container, lists and first field book, the
// project found again under "VantorProject", its unit settings made current, the printer's
// document name, and the store closed again. Every object fetched from the store goes back
// to it on every path; a store that fails leaves no project open.
#include <stdio.h>
#include <string.h>

#include "baselib/directory.h"
#include "classservices.h"
#include "dbengine/dbengine.h"
#include "dbstore/dbstore.h"
#include "mainframe.h"
#include "objserver/fmtparse.h"
#include "recschema/fieldbook.h"
#include "recschema/mru.h"
#include "recschema/project.h"
#include "resource.h"
#include "unitsettings.h"
#include "vantorapp.h"

namespace {

// Written by CreateProjectObjects and looked up by ProjectOpened and CanOpenStore; under another
// name, stores already written would no longer open.
const char kProjectEntryName[] = "VantorProject";
const uint32_t kMruListSize = 10;
const size_t kMostPrintTitle = 255;

// A missing object and a failed property read both give kNullObjectId, so callers test a single
// value.
int32_t ObjectIdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (!object || !SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id))
        return kNullObjectId;
    return id;
}

// A new container of the class, its id read and the container given straight back.
int32_t NewListId(VDB* database, uint32_t classId, void* record = nullptr) {
    VObject* list = database->CreateContainer(classId, record);
    if (!list) return kNullObjectId;
    int32_t id = ObjectIdOf(list);
    database->ReleaseObject(list);
    return id;
}

// Releases its text on leaving the scope, which covers the early returns of the functions that
// create objects. It must not be copied, as both copies would release the same reference.
struct StringHolder {
    VString* text;
    ~StringHolder() {
        if (text) text->Release();
    }
};

} // namespace

// Leaves storeProblem_ empty when the database reports no error. Call it before the next
// ClearError, while the error can still be read.
void VantorApp::NoteStoreProblem() {
    storeProblem_.clear();
    if (!database_ || !database_->HasError()) return;
    char text[kErrorTextSize] = {};
    database_->GetErrorText(text);
    // Ends the text inside the buffer even if the message filled it.
    text[sizeof text - 1] = '\0';
    storeProblem_ = text;
}

// Succeeds at once when nothing is open. After a failed close storeOpen_ stays true, so the next
// call tries again.
bool VantorApp::CloseStore() {
    if (!storeOpen_) return true;
    if (database_ && !database_->Close()) {
        NoteStoreProblem();
        return false;
    }
    storeOpen_ = false;
    return true;
}

// Undoes a half-finished create or open. The error text is read first, before the release and the
// close can change the database's error state; the project goes back before its store closes, and
// currentUnits_ leaves the project's settings for the application's own.
void VantorApp::AbandonStore() {
    NoteStoreProblem();
    if (project_ && database_) database_->ReleaseContainer(project_);
    project_ = nullptr;
    currentUnits_ = ownUnits_;
    if (database_ && storeOpen_ && database_->Close()) storeOpen_ = false;
}

// A trial open: closes the current store, opens the folder, looks for the project entry and closes
// again. The store that was open before is not reopened.
bool VantorApp::CanOpenStore(const char* folder, std::string* problem) {
    if (!database_) return true; // the open itself reports the missing database object
    if (!CloseStore()) {
        *problem = storeProblem_;
        return false;
    }
    database_->ClearError();
    if (!database_->Open(folder)) {
        NoteStoreProblem();
        *problem = storeProblem_;
        return false;
    }
    // A store without its project entry would fail the open after the backup was replaced.
    bool hasProject = database_->GetNamedObject(kProjectEntryName) != kNullObjectId;
    // A failed close leaves the trial store open, and the flag records that so a later CloseStore
    // can retry.
    if (!database_->Close()) storeOpen_ = true;
    // An empty problem with a false answer tells the caller that the store opened but holds no
    // project.
    if (!hasProject) problem->clear();
    return hasProject;
}

// True just for the in-use error; a folder that fails to open for another reason answers false, as
// does a current store that will not close.
bool VantorApp::IsStoreInUse(const char* folder, std::string* problem) {
    if (!database_ || !CloseStore()) return false;
    database_->ClearError();
    if (database_->Open(folder)) {
        if (!database_->Close()) storeOpen_ = true;
        return false;
    }
    if (database_->GetErrorCode() != DBI_ERR_FOLDER_IN_USE) return false;
    NoteStoreProblem();
    *problem = storeProblem_;
    return true;
}

// The old project is closed before the new store is created in the companion folder. A failure
// while the objects are made goes through AbandonStore, so project_ ends up null.
bool VantorApp::ProjectCreated() {
    if (IsProjectOpen()) ProjectClosing();
    storeProblem_.clear();
    if (!CloseStore()) return false;
    newProject_ = 1;
    if (!database_ || !companionFolder_) return false;
    database_->ClearError();
    if (!database_->Create(companionFolder_->GetPath())) {
        NoteStoreProblem();
        return false;
    }
    // Set before the objects are created, because AbandonStore closes the store on the strength of
    // this flag.
    storeOpen_ = true;
    if (!CreateProjectObjects()) {
        AbandonStore();
        return false;
    }
    CmReducedCoordinates();
    CmFieldBookEditor();
    UseCurrentFieldBook();
    return true;
}

// The three lists come first, since the project record carries their ids. On failure it returns
// without cleaning up, leaving project_ and the store to the caller's AbandonStore.
bool VantorApp::CreateProjectObjects() {
    StringHolder name{SvrCreateStringW(GetProjectName().c_str(), 0, -1)};
    StringHolder profile{SvrCreateStringW(GetProfile().GetFileName().c_str(), 0, -1)};
    if (!name.text || !profile.text) return false;
    // This order fixes the meaning of ids[0] to ids[2] in the record below: field books, points,
    // views.
    const uint32_t listClasses[3] = {ClassId::VFBList, ClassId::VPointList, ClassId::VViewList};
    int32_t ids[3];
    for (int i = 0; i < 3; ++i)
        if ((ids[i] = NewListId(database_, listClasses[i])) == kNullObjectId) return false;

    VProject::Ctor record = {{0}, name.text, 1, ids[0], ids[1], ids[2], database_, profile.text};
    project_ = static_cast<VRtti*>(database_->CreateContainer(ClassId::VProject, &record));
    if (!project_) return false;
    VFmtParseAll* units = nullptr;
    if (!SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FPAll, &units) || !units) return false;
    currentUnits_ = units;
    ReadRegionalUnitSettings(units);
    // Without this entry ProjectOpened could not find the project again.
    if (!database_->SetNamedObject(kProjectEntryName, ObjectIdOf(project_))) return false;
    SetPrintTitle();
    return CreateFirstFieldBook(profile.text);
}

// Creates the book's four containers, then the book that refers to them by id, and finally enters
// the book in the project's field book list. It needs project_ to be set already.
bool VantorApp::CreateFirstFieldBook(VString* profile) {
    VMru::Ctor mru = {{0}, 0, kMruListSize};
    int32_t rawDataId = NewListId(database_, ClassId::VRawDataList);
    int32_t pointsId = NewListId(database_, ClassId::VPointList);
    int32_t mru1 = NewListId(database_, ClassId::VMru, &mru);
    int32_t mru2 = NewListId(database_, ClassId::VMru, &mru);
    if (rawDataId == kNullObjectId || pointsId == kNullObjectId || mru1 == kNullObjectId ||
        mru2 == kNullObjectId)
        return false;

    VFieldBook::Ctor record = {{0}, 1, rawDataId, pointsId, mru1, mru2, database_, profile};
    VObject* book = database_->CreateObject(ClassId::VFieldBook, &record);
    if (!book) return false;
    auto* bookObject = static_cast<VRtti*>(book);
    StringHolder bookName{SvrCreateStringW(LoadString(IDS_FIRSTFIELDBOOKNAME).c_str(), 0, -1)};
    uint32_t recordNumber = 1;
    // The chain stops at the first failure, but the result is kept rather than returned, so that
    // the book is still released below.
    bool named = bookName.text &&
                 SvrSetPropValue(bookObject, ClassId::VFieldBook, FieldBookProp::Name, &bookName.text) &&
                 SvrSetPropValue(bookObject, ClassId::VFieldBook, FieldBookProp::RecordNumber, &recordNumber);
    int32_t bookId = ObjectIdOf(book);

    // The list is fetched just for a book whose name and number were stored, so a failed one is
    // not listed.
    VObject* list =
        named ? database_->GetContainer(static_cast<VProject*>(project_)->GetFBListId(), 0) : nullptr;
    bool listed = list && static_cast<VDBContainerBase*>(list)->Put(bookId, nullptr);
    database_->ReleaseObject(book);
    if (list) database_->ReleaseContainer(list);
    return listed;
}

// Follows the same order as ProjectCreated, but finds the project by its entry name. A missing
// entry, container or unit settings ends in AbandonStore.
bool VantorApp::ProjectOpened() {
    if (IsProjectOpen()) ProjectClosing();
    storeProblem_.clear();
    if (!CloseStore()) return false;
    newProject_ = 0;
    if (!database_ || !companionFolder_) return false;
    database_->ClearError();
    if (!database_->Open(companionFolder_->GetPath())) {
        NoteStoreProblem();
        return false;
    }
    storeOpen_ = true;
    int32_t id = database_->GetNamedObject(kProjectEntryName);
    project_ = id == kNullObjectId ? nullptr : static_cast<VRtti*>(database_->GetContainer(id, 0));
    VFmtParseAll* units = nullptr;
    if (!project_ || !SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FPAll, &units) || !units) {
        AbandonStore();
        return false;
    }
    currentUnits_ = units;
    ReadRegionalUnitSettings(units);
    SetPrintTitle();
    // Views come back last, once the project and its units are current.
    if (ADecoratedMDIFrame* frame = GetFrame()) frame->RestoreViews();
    return true;
}

// Views are saved while the project is still held, and the project is released before its store
// closes. The units return to ownUnits_ even if the close fails; the answer is that of the close.
bool VantorApp::ProjectClosing() {
    if (project_) {
        if (ADecoratedMDIFrame* frame = GetFrame()) frame->SaveViews();
        if (database_) database_->ReleaseContainer(project_);
        project_ = nullptr;
    }
    bool closed = CloseStore();
    currentUnits_ = ownUnits_;
    return closed;
}

void VantorApp::SetPrintTitle() {
    if (!printer_) return;
    char title[kMostPrintTitle + 1];
    // A name longer than 255 characters is cut to fit, and the last dot is then sought in what
    // remains: "a.b.prj" prints as "a.b".
    snprintf(title, sizeof title, "%s", GetProjectName().c_str());
    if (char* dot = strrchr(title, '.')) *dot = '\0';
    static_cast<VPrinter*>(printer_)->SetDocName(title);
}
