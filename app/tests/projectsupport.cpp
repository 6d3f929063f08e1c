// The project command tests' helpers.
#include "projectsupport.h"

#include <string.h>

#include "baselib/sharedheap.h"
#include "dbstore/dbstore.h"
#include "framework/transformfolder.h"
#include "mainframe.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "registryvalue.h"
#include "resource.h"
#include "support.h"
#include "testapp.h"
#include "wait.h"
#include "winlib/gadgetwindow.h"

namespace apptest {

// Runs the application's project commands without a user and reads back what they leave on disk. A
// command goes to the main window by SendMessageA, and the dialogs it raises take their answers
// from queues in ScriptedPrompts, which also records what was asked. The queues must therefore be
// filled before the command is sent. ReadStore opens the companion folder with a second VDB, so
// its result comes from the store and not from the application's open project.
void SetTransformationFolder(const char* folder) {
    // A fatal assertion leaves only this helper: the test is marked failed, but its caller runs
    // on.
    ASSERT_TRUE(testkit::ScopedRegistryText::Write(HKEY_CURRENT_USER, kXFMDirKey, kXFMDirValue, folder));
}

// Needs an open project whose field book list has at least one member.
void SelectFirstFieldBook() {
    VDB* db = App().GetDatabase();
    auto* project = static_cast<VProject*>(static_cast<VObject*>(App().ProjectForTest()));
    VObject* books = db->GetContainer(project->GetFBListId(), 0);
    ASSERT_TRUE(books);
    VObject* book = db->GetObject(static_cast<VDBContainerBase*>(books)->FirstId(), 0);
    ASSERT_TRUE(book);
    BOOL selected = TRUE;
    SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Selected, &selected);
    db->ReleaseObject(book);
    db->ReleaseContainer(books);
}

// The request is recorded before the queue is looked at, so a cancelled dialog is counted too;
// path is then left untouched.
int ScriptedPrompts::ChooseFile(TWindow*, const ProjectFileRequest& request, std::string* path) {
    requests.push_back(request);
    if (paths.empty()) return IDCANCEL;
    *path = paths.front();
    paths.pop_front();
    return IDOK;
}

// The four recording vectors grow together, so one index describes one box in all of them.
int ScriptedPrompts::ShowBox(TWindow*, const std::string& text, UINT flags) {
    boxes.push_back(text);
    boxFlags.push_back(flags);
    // What the status bar and the cursor show while the box is up.
    statusAtBox.push_back(App().GetStatusBar()->GetPaneText());
    waitCursorAtBox.push_back(SWait::CursorShown());
    if (!buttons.empty()) {
        int button = buttons.front();
        buttons.pop_front();
        return button;
    }
    // The mask drops icon and default-button bits: MB_YESNO with MB_ICONQUESTION is 0x24, which
    // leaves 4 and answers IDYES.
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

VLinkList* ScriptedPrompts::ChooseDataFiles(TWindow*, const ProjectFileRequest& request) {
    dataRequests.push_back(request);
    if (dataFiles.empty()) return nullptr;
    VLinkList* list = XebCreateLinkList(sizeof(char*), 16);
    for (const std::string& path : dataFiles.front()) {
        // The list holds pointers, so each text needs its own block; "a.vqx" takes 6 bytes with
        // its terminator. The blocks and the list pass to the caller.
        char* text = static_cast<char*>(_malloc(uint32_t(path.size() + 1)));
        memcpy(text, path.c_str(), path.size() + 1);
        list->AddTail(&text);
    }
    dataFiles.pop_front();
    return list;
}

namespace {

std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* text = nullptr;
    if (!SvrGetPropValue(object, classId, index, &text) || !text) return "<none>";
    std::string result = text->GetText();
    text->Release();
    return result;
}

// Adds one entry to both vectors for each book that opens, so a name and its record number share
// an index.
void ReadFieldBooks(VDB* db, int32_t listId, StoreContents& contents) {
    auto* list = static_cast<VDBContainerBase*>(db->GetContainer(listId, 0));
    if (!list) return;
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
        auto* book = static_cast<VRtti*>(db->GetObject(id, 0));
        if (!book) continue;
        contents.fieldBooks.push_back(TextOf(book, ClassId::VFieldBook, FieldBookProp::Name));
        uint32_t number = 0;
        SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::RecordNumber, &number);
        contents.recordNumbers.push_back(number);
        db->ReleaseObject(book);
    }
    db->ReleaseContainer(list);
}

bool ContainerOpens(VDB* db, int32_t id) {
    VObject* container = id == kNullObjectId ? nullptr : db->GetContainer(id, 0);
    if (!container) return false;
    db->ReleaseContainer(container);
    return true;
}

} // namespace

// On failure the defaults stay, and the flags opened and hasProject tell how far the reading got.
StoreContents ReadStore(const std::string& companionFolder) {
    StoreContents contents;
    auto* db = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    if (!db) return contents;
    contents.opened = db->Open(companionFolder.c_str());
    int32_t id = contents.opened ? db->GetNamedObject("VantorProject") : kNullObjectId;
    auto* project = id == kNullObjectId ? nullptr : static_cast<VProject*>(db->GetContainer(id, 0));
    if (project) {
        contents.hasProject = true;
        contents.projectName = TextOf(project, ClassId::VProject, ProjectProp::Name);
        contents.listsExist = ContainerOpens(db, project->GetFBListId()) &&
                              ContainerOpens(db, project->GetPointListId()) &&
                              ContainerOpens(db, project->GetViewListId());
        ReadFieldBooks(db, project->GetFBListId(), contents);
        db->ReleaseContainer(project);
    }
    // The project container has been released by now; the store is closed before its object is
    // deleted.
    db->Close();
    SvrDeleteObject(db);
    return contents;
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path
    // would pass as a folder without the first test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void ProjectTest::SetUp() {
    savedDataFolder = App().GetDataFolder();
    App().SetDataFolderForTest(data.Path());
    App().ForgetSuggestedName();
    App().SetPrompts(&prompts);
    savedPrinter = App().GetPrinterObject();
    App().SetPrinterForTest(&printer);
}

void ProjectTest::TearDown() {
    // The failure switches are cleared first, so that one left set by a test does not act on the
    // close below.
    App().failTransferOf.clear();
    App().failStoreClose = false;
    // Closed while the scripted prompts are still installed, so a box raised here is answered by
    // them.
    App().CloseProject(false);
    App().SetPrompts(nullptr);
    App().SetPrinterForTest(savedPrinter);
    App().SetDataFolderForTest(savedDataFolder);
    App().ForgetSuggestedName();
    // The recently-used list emptied, and the menu showing its place-holder again.
    App().GetProfile().DeleteSection("MRU");
    App().GetFrame()->UpdateMru(nullptr, nullptr);
    InitMenuPopups(MainFrame(), GetMenu(MainFrame()));
}

// Changes A to Z only; other bytes stay as they are, whatever the locale.
std::string ProjectTest::LowerPath(const std::string& name) const {
    std::string path = Path(name);
    for (char& c : path)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return path;
}

std::string ProjectTest::Caption() const {
    return testkit::WindowText(MainFrame());
}

void ProjectTest::Command(UINT id) {
    SendMessageA(MainFrame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool ProjectTest::MakeProject(const std::string& name) {
    prompts.Choose(Path(name));
    Command(CM_NEWPROJECT);
    // Must be read before the close command, after which it would no longer tell whether the
    // project had opened.
    bool opened = App().IsProjectOpen();
    Command(CM_CLOSEPROJECT);
    return opened;
}

} // namespace apptest
