// The editor library tests' project folders and view hosts.
#include "projectfixture.h"

#include "dbstore/dbstore.h"
#include "recschema/fieldbook.h"
#include "recschema/lists.h"
#include "recschema/mru.h"
#include "recschema/project.h"
#include "recschema/recbase.h"
#include "storedobjects.h"

namespace {

// The program as it starts: every class server of the program folder's list.
class ProgramServers : public ::testing::Environment {
public:
    // Runs once before the first test. Asking for the view's class right away makes a failed
    // registration show here and not as a null view in each test.
    void SetUp() override {
        SvrRegisterClient("Tesrun32.osc");
        ASSERT_NE(SvrGetMetaClass(ClassId::VBookeditWin), nullptr);
    }
    void TearDown() override { SvrUnregisterClient(); }
};

::testing::Environment* const gServers = ::testing::AddGlobalTestEnvironment(new ProgramServers);

using objtest::NewListId;

} // namespace

// The hook lasts exactly as long as the recorder, so the server is not left with a pointer to a
// destroyed one.
NoticeRecorder::NoticeRecorder() {
    SvrAddHook(this, hmFieldBookChanged);
}

NoticeRecorder::~NoticeRecorder() {
    SvrRemoveHook(this, hmFieldBookChanged);
}

// The notice's value travels in the pointer itself, so it is stored as a number and not followed.
void NoticeRecorder::OnMessage(uint32_t, void* data) {
    values.push_back(reinterpret_cast<uintptr_t>(data));
}

// Only fills in the attributes; the window itself is made by Create in SetUp, which is why they
// have to be set here.
ViewHost::ViewHost() : TWindow(static_cast<TWindow*>(nullptr), "Field Book Editor") {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    Attr.X = 20;
    Attr.Y = 20;
    Attr.W = 760;
    Attr.H = 420;
}

void ProjectTest::SetUp() {
    folder.reset(new testkit::TempFolder("bel"));
    profile = folder->File("Tesrun32.ini");
    // An empty profile in the test's own folder, so that settings of one test do not reach
    // another.
    ASSERT_TRUE(testkit::WriteFileBytes(profile, ""));
    // Hooked before any project or view exists, so notices sent while they are made are recorded
    // too.
    notices.reset(new NoticeRecorder);
    host.reset(new ViewHost);
    ASSERT_TRUE(host->Create());
}

void ProjectTest::TearDown() {
    // Takes things down in the reverse order of their use: the view while its host and database
    // still exist, the project before the database closes, and the folder last, since Windows does
    // not delete files that are still open. The null checks let this run after a test that made no
    // project or view.
    if (view) view->Destroy();
    view = nullptr;
    host.reset();
    notices.reset();
    if (project) database->ReleaseContainer(reinterpret_cast<VObject*>(project));
    if (database) {
        database->Close();
        SvrDeleteObject(database);
    }
    folder.reset();
}

void ProjectTest::MakeProject(const std::vector<std::string>& books) {
    database = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_NE(database, nullptr);
    std::string store = folder->File("survey.dir");
    ASSERT_TRUE(CreateDirectoryA(store.c_str(), nullptr));
    ASSERT_TRUE(database->Create(store.c_str()));
    VString* name = SvrCreateStringA("Survey", 0, -1);
    VString* profileText = SvrCreateStringA(profile.c_str(), 0, -1);
    // The project's record holds the ids of its lists, so the three lists are made before the
    // project. The first id is kept, as the books are put into that list and the view is opened on
    // it.
    const uint32_t listClasses[3] = {ClassId::VFBList, ClassId::VPointList, ClassId::VViewList};
    int32_t ids[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(ids[i] = NewListId(database, listClasses[i]), kNullObjectId);
    fieldBookListId = ids[0];
    VProject::Ctor record = {{0}, name, 1, ids[0], ids[1], ids[2], database, profileText};
    VObject* made = database->CreateContainer(ClassId::VProject, &record);
    ASSERT_NE(made, nullptr);
    project = static_cast<VProject*>(static_cast<VRtti*>(made));

    // Books are numbered from 1 in the order of their names, while the helpers' book argument
    // counts from 0.
    uint32_t number = 1;
    for (const std::string& bookName : books) {
        VMru::Ctor mru = {{0}, 0, 10};
        VFieldBook::Ctor bookRecord = {{0},
                                       1,
                                       NewListId(database, ClassId::VRawDataList),
                                       NewListId(database, ClassId::VPointList),
                                       NewListId(database, ClassId::VMru, &mru),
                                       NewListId(database, ClassId::VMru, &mru),
                                       database,
                                       profileText};
        VObject* book = database->CreateObject(ClassId::VFieldBook, &bookRecord);
        ASSERT_NE(book, nullptr);
        // bookIds and nextRecordNumber grow together, so one index serves both, and each book
        // counts its own records from 1.
        bookIds.push_back(objtest::IdOf(book));
        nextRecordNumber.push_back(1);
        VString* text = SvrCreateStringA(bookName.c_str(), 0, -1);
        ASSERT_TRUE(
            SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &text));
        ASSERT_TRUE(SvrSetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook,
                                    FieldBookProp::RecordNumber, &number));
        text->Release();
        ++number;
        // Creating the book does not list it; it becomes part of the project by being put into the
        // field book list. Its id is read before the book is released.
        VObject* list = database->GetContainer(fieldBookListId, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(
            static_cast<VDBContainerBase*>(static_cast<VRtti*>(list))->Put(objtest::IdOf(book), nullptr));
        database->ReleaseContainer(list);
        database->ReleaseObject(book);
    }
    // Released only after the loop, because every book's record uses the profile text again.
    name->Release();
    profileText->Release();
}

void ProjectTest::ReopenProject() {
    if (view) view->Destroy();
    view = nullptr;
    // The id is read while the project is still held, as it is the only way to find the project
    // again after reopening.
    int32_t projectId = objtest::IdOf(reinterpret_cast<VObject*>(project));
    database->ReleaseContainer(reinterpret_cast<VObject*>(project));
    // Cleared so that TearDown does not release the project a second time if a check below ends
    // this method early.
    project = nullptr;
    ASSERT_TRUE(database->Close());
    SvrDeleteObject(database);
    // A new database object has to read everything from the folder, so a test sees what was really
    // stored. The ids in bookIds and fieldBookListId are kept and used on with it.
    database = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->Open(folder->File("survey.dir").c_str()));
    VObject* opened = database->GetContainer(projectId, 0);
    ASSERT_NE(opened, nullptr);
    project = static_cast<VProject*>(static_cast<VRtti*>(opened));
}

VBookeditWin* ProjectTest::NewView() {
    // Stays null without a project, so a view can also be asked for before MakeProject.
    VFmtParseAll* units = nullptr;
    if (project)
        SvrGetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject, ProjectProp::FPAll, &units);
    VBookeditWin::Ctor record = {0, units, nullptr, fieldBookListId, project, database};
    VObject* object = SvrCreateObject(ClassId::VBookeditWin, &record);
    return static_cast<VBookeditWin*>(object);
}

HWND ProjectTest::OpenWindow() {
    view = NewView();
    // The ASSERT macros return without a value and so cannot be used in a method that answers a
    // handle; the null answer lets the caller stop instead.
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    HWND window = view->CreateWindow(host->GetHandle());
    RECT client = {};
    GetClientRect(host->GetHandle(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height that
    // make the view fill the host.
    MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
    Pump();
    return window;
}

void ProjectTest::Pump() {
    MSG message;
    // Handles what is queued and returns when the queue is empty; it does not wait for later
    // messages.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int32_t ProjectTest::RawDataListId(size_t book) {
    // A book index that was not made throws from at() and does not read past the end.
    VObject* object = database->GetObject(bookIds.at(book), 0);
    if (!object) return kNullObjectId;
    int32_t id = static_cast<VFieldBook*>(static_cast<VRtti*>(object))->GetRawDataListId();
    database->ReleaseObject(object);
    return id;
}

int32_t ProjectTest::AddRecord(size_t book, uint32_t classId, const std::function<void(VRtti*)>& fill) {
    VObject* record = database->CreateObject(classId, nullptr);
    EXPECT_NE(record, nullptr) << classId;
    if (!record) return kNullObjectId;
    // Taken from the book's own counter, so the first record gets 1 and the second 2, whatever
    // their classes.
    uint32_t number = nextRecordNumber.at(book)++;
    VRtti* rtti = static_cast<VRtti*>(record);
    EXPECT_TRUE(SvrSetPropValue(rtti, ClassId::VRecBase, RecBaseProp::RecordNumber, &number));
    // The values go in before the record is listed, so whoever reads the list finds it complete.
    // Values set later with SetText reach a record that is already listed.
    if (fill) fill(rtti);
    int32_t id = objtest::IdOf(record);
    VObject* list = database->GetContainer(RawDataListId(book), 0);
    EXPECT_TRUE(list && static_cast<VDBContainerBase*>(static_cast<VRtti*>(list))->Put(id, nullptr));
    if (list) database->ReleaseContainer(list);
    database->ReleaseObject(record);
    return id;
}

std::string ProjectTest::Text(int32_t objectId, uint32_t classId, uint16_t index) {
    VObject* object = database->GetObject(objectId, 0);
    if (!object) return "<none>";
    VString* value = nullptr;
    std::string text;
    if (SvrGetPropValue(static_cast<VRtti*>(object), classId, index, &value) && value) {
        text = value->GetText();
        // The string from the getter is the caller's to release, so its text is copied out first.
        value->Release();
    }
    database->ReleaseObject(object);
    return text;
}

void ProjectTest::SetText(int32_t objectId, uint32_t classId, uint16_t index, const char* text) {
    VObject* object = database->GetObject(objectId, 0);
    ASSERT_NE(object, nullptr);
    VString* value = SvrCreateStringA(text, 0, -1);
    EXPECT_TRUE(SvrSetPropValue(static_cast<VRtti*>(object), classId, index, &value));
    value->Release();
    database->ReleaseObject(object);
}

void ProjectTest::SetValue(int32_t objectId, uint32_t classId, uint16_t index, uint32_t value) {
    VObject* object = database->GetObject(objectId, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(SvrSetPropValue(static_cast<VRtti*>(object), classId, index, &value));
    database->ReleaseObject(object);
}
