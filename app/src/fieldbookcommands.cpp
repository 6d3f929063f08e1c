// The Field Book menu's commands: new, rename, remove and settings on the editor window (the
// editor's pages and the project's field book list kept in step), the project's "Locked"
// after a new or removed book, and the three choices of the field books in use.
#include <string>
#include <vector>

#include "baselib/asciicase.h"
#include "booksettings/booksettings.h"
#include "bookedit/bookedit.h"
#include "classservices.h"
#include "editwindow.h"
#include "mainframe.h"
#include "fieldbookdialogs.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/mru.h"
#include "recschema/project.h"
#include "resource.h"
#include "storeholders.h"
#include "vantorapp.h"
#include "winlib/application.h"

namespace {

// Keeps three things in step when field books are added, renamed, removed or put to use: the
// objects in the store, the project's field book list and the pages of the editor. A page number
// doubles as the book's position in the list, so adding or removing a book has to change both. The
// application's commands pass the work to the editor window and then set or clear the project's
// lock from the page count. The choices of use record the usage in the project and refresh the
// reduced points afterwards.
const uint32_t kMruEntries = 10;
const long kMostFieldBookNumber = 2147483647;

// A null object gives kNullObjectId, so callers can pass the result of a failed creation straight
// in and test only the id.
int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

// Only the id is kept: the reference from CreateContainer is released at once, and the book's
// record later names the container by its id. A failed creation gives kNullObjectId.
int32_t NewContainerId(VDB* store, uint32_t classId, void* record = nullptr) {
    VObject* container = store->CreateContainer(classId, record);
    int32_t id = IdOf(container);
    if (container) store->ReleaseObject(container);
    return id;
}

// The property call takes the value by address, and a BOOL is wider than a C++ bool, so the flag
// is converted into a BOOL variable first.
void SetBool(VRtti* object, uint32_t classId, uint16_t index, bool value) {
    BOOL flag = value ? TRUE : FALSE;
    SvrSetPropValue(object, classId, index, &flag);
}

// The member at the position, walked from the first; none past the end.
int32_t MemberAt(VDBContainerBase* list, int position) {
    // Position 0 is the first member, and position 2 takes two NextId steps. A negative position
    // would also give the first member, so callers rule out page -1 beforehand.
    int32_t id = list->FirstId();
    for (int step = 0; step < position && id != kNullObjectId; ++step)
        id = list->NextId();
    return id;
}

// The smallest "stem n" no field book has, in any case; empty when every number is taken.
std::string FreeFieldBookName(const std::string& stem, const std::vector<std::string>& names) {
    // Numbers are tried upwards from 1, so gaps are filled: with "stem 1" and "STEM 3" present the
    // result is "stem 2". The bound also keeps n from overflowing a 32-bit long.
    for (long n = 1; n < kMostFieldBookNumber; ++n) {
        std::string name = stem + " " + std::to_string(n);
        bool taken = false;
        for (const std::string& existing : names)
            taken = taken || baselib::AsciiEqualNoCase(existing, name);
        if (!taken) return name;
    }
    return std::string();
}

} // namespace

VantorApp* EditWin::Application() const {
    return dynamic_cast<VantorApp*>(GetApplication());
}

// A null name asks for a generated one, which CmRemoveFieldBook uses to replace the last book. The
// result is true only when the book has its name and number and is in the list.
bool EditWin::AddFieldBook(const char* givenName) {
    VantorApp* application = Application();
    if (!store_ || !project_ || !application) return false;
    HeldContainer books(store_, project_->GetFBListId());
    if (!books) return false;
    // With the list ordered by record number, LastId gives the book with the highest one. A last
    // number of 7 makes the new book 8, and an empty list leaves it at 1.
    books->SetIndex(kRecNumKey);
    uint32_t recordNumber = 1;
    if (int32_t last = books->LastId(); last != kNullObjectId) {
        HeldObject lastBook(store_, last);
        uint32_t lastNumber = 0;
        if (lastBook &&
            SvrGetPropValue(lastBook.rtti(), ClassId::VFieldBook, FieldBookProp::RecordNumber, &lastNumber))
            recordNumber = lastNumber + 1;
    }
    std::string name = givenName ? givenName
                                 : FreeFieldBookName(application->LoadString(IDS_FIELDBOOKSTEM),
                                                     FieldBookNames(store_, project_));
    if (name.empty()) return false;

    VMru::Ctor mru = {{0}, 0, kMruEntries};
    // The containers are made before the book because its creation record takes their ids: the raw
    // data list, the point list, then two separate recently-used lists.
    int32_t ids[4] = {
        NewContainerId(store_, ClassId::VRawDataList), NewContainerId(store_, ClassId::VPointList),
        NewContainerId(store_, ClassId::VMru, &mru), NewContainerId(store_, ClassId::VMru, &mru)};
    for (int32_t id : ids)
        if (id == kNullObjectId) return false;
    VString* profile = SvrCreateStringW(application->GetProfile().GetFileName().c_str(), 0, -1);
    VFieldBook::Ctor record = {{0}, 1, ids[0], ids[1], ids[2], ids[3], store_, profile};
    VObject* book = store_->CreateObject(ClassId::VFieldBook, &record);
    if (profile) profile->Release();
    if (!book) return false;
    VString* text = SvrCreateStringW(name.c_str(), 0, -1);
    auto* rtti = static_cast<VRtti*>(book);
    // The chain stops at the first failure, so the list receives only a book whose name and record
    // number have been set.
    bool made = text && SvrSetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::Name, &text) &&
                SvrSetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::RecordNumber, &recordNumber) &&
                books->Put(IdOf(book), nullptr);
    // The string and the book are released before the result is tested, so the failing path gives
    // up its references too.
    if (text) text->Release();
    store_->FlushDirty();
    store_->ReleaseObject(book);
    if (!made) return false;
    // The page is added only once the book is in the list, so a failed creation leaves the
    // editor's pages unchanged.
    if (editor_) editor_->AddFieldBookPage(name.c_str());
    ReloadCurrentPageWithProgress();
    return true;
}

void EditWin::CmNewFieldBook() {
    VantorApp* application = Application();
    if (!application) return;
    std::string name;
    NewFB dialog(application->GetMainWindow(), store_, project_, &name);
    // A cancelled dialog ends here before AddFieldBook is reached, and a failed addition skips the
    // usage update below.
    if (dialog.Execute() != IDOK || !AddFieldBook(name.c_str())) return;
    // Stays -1 if the property cannot be read, which matches neither usage below.
    int32_t usage = -1;
    SvrGetPropValue(static_cast<VRtti*>(static_cast<VObject*>(project_)), ClassId::VProject,
                    ProjectProp::FieldBookUsage, &usage);
    // A new book must be brought into the usage in force: with all books in use every book is
    // marked again, the new one included, and with a combination the user is asked to choose
    // again. For the current field book nothing more is done here.
    if (usage == int32_t(FieldBookUsage::AllFieldBooks))
        application->UseAllFieldBooks();
    else if (usage == int32_t(FieldBookUsage::Combination))
        application->ChooseFieldBooks();
}

void EditWin::CmRenameFieldBook() {
    VantorApp* application = Application();
    // Page -1 covers a missing editor as well as an editor that reports no current page.
    int page = editor_ ? editor_->GetCurrentPage() : -1;
    if (page == -1 || !application || !store_ || !project_) return;
    HeldContainer books(store_, project_->GetFBListId());
    if (!books) return;
    int32_t bookId = MemberAt(books.list(), page);
    HeldObject book(store_, bookId);
    if (!book) return;
    std::string current;
    VString* text = nullptr;
    if (SvrGetPropValue(book.rtti(), ClassId::VFieldBook, FieldBookProp::Name, &text) && text) {
        current = text->GetText() ? text->GetText() : "";
        // The property call handed over a reference to the string, so it is released once the text
        // has been copied.
        text->Release();
    }
    std::string name;
    RenameFB dialog(application->GetMainWindow(), project_, store_, current, &name);
    if (dialog.Execute() == IDOK) {
        VString* newName = SvrCreateStringW(name.c_str(), 0, -1);
        // The page title changes only after the store has accepted the name, so the editor does
        // not show a name the book lacks.
        if (newName && SvrSetPropValue(book.rtti(), ClassId::VFieldBook, FieldBookProp::Name, &newName))
            editor_->SetPageTitle(page, name.c_str());
        if (newName) newName->Release();
        application->RefreshReducedPoints();
    }
    store_->FlushDirty();
}

// The book's records, points and recently-used entries, its four containers and the book go:
// the book has left the list already, so a failure part-way leaves only unreferenced objects.
void EditWin::DeleteFieldBook(int32_t bookId) {
    // The container ids are copied out first, because they can be read only from the book and the
    // hold on it ends with the block below.
    std::vector<int32_t> containers;
    {
        HeldObject book(store_, bookId);
        if (!book) return;
        auto* fieldBook = static_cast<VFieldBook*>(book.get());
        containers = {fieldBook->GetRawDataListId(), fieldBook->GetPointListId(), fieldBook->GetMruListId1(),
                      fieldBook->GetMruListId2()};
    }
    for (int32_t containerId : containers) {
        // The ids are gathered before anything is deleted, so the FirstId and NextId walk does not
        // run over a list whose members are disappearing.
        std::vector<int32_t> members;
        {
            HeldContainer container(store_, containerId);
            // A container that cannot be opened is skipped, and the remaining ones and the book
            // are still deleted.
            if (!container) continue;
            for (int32_t id = container->FirstId(); id != kNullObjectId; id = container->NextId())
                members.push_back(id);
        }
        for (int32_t id : members)
            store_->DeleteObject(id);
        // The container goes after its members, since it is where their ids were found.
        store_->DeleteContainer(containerId);
    }
    store_->DeleteObject(bookId);
}

void EditWin::CmRemoveFieldBook() {
    VantorApp* application = Application();
    int page = editor_ ? editor_->GetCurrentPage() : -1;
    if (page == -1 || !application || !store_ || !project_) return;
    int32_t removed = kNullObjectId;
    {
        // The inner block limits the hold on the list to the removal itself; it has ended before
        // the book's contents are deleted and before AddFieldBook opens the list again.
        HeldContainer books(store_, project_->GetFBListId());
        if (!books) return;
        books->SetIndex(nullptr);
        int32_t bookId = MemberAt(books.list(), page);
        // The page must exist both as a position in the list and as a page of the editor,
        // otherwise one would be removed without the other.
        if (bookId == kNullObjectId || page >= editor_->GetPageCount()) return;
        std::string question = application->LoadString(IDS_REMOVEFIELDBOOK);
        // The book leaves the list only after a Yes, and the page goes only if the list gave the
        // book up. In every other case removed stays null and nothing is deleted below.
        if (SMessageBox(GetHandle(), question.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES &&
            books->Remove(bookId)) {
            editor_->RemovePage(page);
            removed = bookId;
        }
        store_->FlushDirty();
    }
    if (removed != kNullObjectId) {
        DeleteFieldBook(removed);
        store_->FlushDirty();
    }
    // Removing the only book puts a new one with a generated name in its place, so the editor gets
    // a page again.
    if (editor_->GetPageCount() == 0) AddFieldBook(nullptr);
    application->RefreshReducedPoints();
}

void EditWin::CmFieldBookSettings() {
    VantorApp* application = Application();
    int page = editor_ ? editor_->GetCurrentPage() : -1;
    if (page == -1 || !application || !store_ || !project_) return;
    HeldContainer books(store_, project_->GetFBListId());
    if (!books) return;
    // The book and the list are held by locals of this method, so they outlast the dialog, which
    // receives plain pointers to both and is deleted before the method returns.
    HeldObject book(store_, MemberAt(books.list(), page));
    if (!book) return;
    VString* profile = SvrCreateStringW(application->GetProfile().GetFileName().c_str(), 0, -1);
    VFBSettingsDlg::Ctor record = {
        0,           application->GetMainWindow()->GetHandle(), profile, application->GetUnitSettings(),
        books.get(), static_cast<VFieldBook*>(book.get()),      1};
    auto* dialog = static_cast<VFBSettingsDlg*>(SvrCreateObject(ClassId::VFBSettingsDlg, &record));
    if (profile) profile->Release(); // the dialog keeps a reference of its own
    if (!dialog) return;
    dialog->Execute();
    SvrDeleteObject(dialog);
}

// The project's "Locked" is set once the editor has a second page and cleared when one page
// or none is left.
void VantorApp::SetLocked(bool locked) {
    if (project_) SetBool(project_, ClassId::VProject, ProjectProp::Locked, locked);
}

void VantorApp::CmNewFieldBook() {
    EditWin* window = EditorWindow();
    if (!window) return;
    window->CmNewFieldBook();
    // The window's command returns no result, so the page count is read afterwards. Going from one
    // page to two sets the lock, while a dialog cancelled with one page open leaves it alone.
    if (EditorPageCount() > 1) SetLocked(true);
}

void VantorApp::CmRenameFieldBook() {
    if (EditWin* window = EditorWindow()) window->CmRenameFieldBook();
}

void VantorApp::CmRemoveFieldBook() {
    EditWin* window = EditorWindow();
    if (!window) return;
    window->CmRemoveFieldBook();
    // Going from three pages to two leaves the lock as it is, and from two to one clears it.
    // Removing the only book also ends here with one page when its replacement was added.
    if (EditorPageCount() <= 1) SetLocked(false);
}

void VantorApp::CmFieldBookSettings() {
    if (EditWin* window = EditorWindow()) window->CmFieldBookSettings();
}

void VantorApp::UseCurrentFieldBook() {
    VBookeditWin* editor = EditorView();
    if (!editor || !project_ || !database_) return;
    int32_t usage = int32_t(FieldBookUsage::CurrentFieldBook);
    SvrSetPropValue(project_, ClassId::VProject, ProjectProp::FieldBookUsage, &usage);
    {
        HeldContainer books(database_,
                            static_cast<VProject*>(static_cast<VObject*>(project_))->GetFBListId());
        if (!books) return;
        uint32_t count = books->Count();
        int page = editor->GetCurrentPage();
        // After Rewind the first NextId gives the first member, so i is the book's position and
        // can be compared with the page number. With page 2 of four books, the third is selected
        // and the other three are cleared.
        books->Rewind();
        for (uint32_t i = 0; i < count; ++i) {
            // NextId is called on every pass, even when a book cannot be opened, which keeps i in
            // step with the positions.
            HeldObject book(database_, books->NextId());
            if (book) SetBool(book.rtti(), ClassId::VFieldBook, FieldBookProp::Selected, int(i) == page);
        }
    }
    // Runs after the usage and all the flags are written, and after the block has ended the hold
    // on the list.
    RefreshReducedPoints();
}

void VantorApp::UseAllFieldBooks() {
    if (!project_ || !database_) return;
    int32_t usage = int32_t(FieldBookUsage::AllFieldBooks);
    SvrSetPropValue(project_, ClassId::VProject, ProjectProp::FieldBookUsage, &usage);
    {
        HeldContainer books(database_,
                            static_cast<VProject*>(static_cast<VObject*>(project_))->GetFBListId());
        if (!books) return;
        // Every book gets the same flag, so the order of the walk does not matter and no editor
        // page is needed, unlike in UseCurrentFieldBook.
        for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId()) {
            HeldObject book(database_, id);
            if (book) SetBool(book.rtti(), ClassId::VFieldBook, FieldBookProp::Selected, true);
        }
    }
    RefreshReducedPoints();
}

void VantorApp::ChooseFieldBooks() {
    if (!project_ || !database_ || !client_) return;
    VFBUsageDlg::Ctor record = {0, client_->GetHandle(),
                                static_cast<VProject*>(static_cast<VObject*>(project_)), database_};
    auto* dialog = static_cast<VFBUsageDlg*>(SvrCreateObject(ClassId::VFBUsageDlg, &record));
    if (!dialog) return; // the usage library is missing: nothing changes
    // The usage is recorded only on OK, so cancelling keeps the previous one. Unlike the other two
    // choices, no Selected flag is set here; the dialog is given the project and the store.
    if (dialog->Execute() == IDOK) {
        int32_t usage = int32_t(FieldBookUsage::Combination);
        SvrSetPropValue(project_, ClassId::VProject, ProjectProp::FieldBookUsage, &usage);
        RefreshReducedPoints();
    }
    SvrDeleteObject(dialog);
}
