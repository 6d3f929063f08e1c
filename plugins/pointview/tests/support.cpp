// Helpers of the reduced point view's tests.
#include "support.h"

#include "baselib/linklist.h"
#include "objtestkit.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "objserver/valuetypes.h"
#include "recschema/lists.h"
#include "recschema/recbase.h"
#include "recschema/redcoord.h"
#include "storedobjects.h"
#include "treekit/treekit.h"

namespace pvtest {

namespace {

// Sets up and takes down the project that the tests share, and turns tree messages into plain
// values for them. The class servers must be registered before a fixture runs, since SetUp creates
// its store through SvrCreateObject. AddPoint then writes a point object to the store and an entry
// to the project's list, and ShowView builds the view from formatter, project and store. The
// readers send messages to the window that ShowView leaves in list, so they are of use after that
// call.
const char kHostClass[] = "PointviewTestHost";
const char* const kBookNames[3] = {"A", "B", "C"};

// A cast from void* does not adjust the address, so the pointer is taken as a VObject first and
// the second cast does the adjusting. The address passed in must therefore be that of the VObject
// part.
VRtti* AsRtti(void* object) {
    return static_cast<VRtti*>(static_cast<VObject*>(object));
}

using objtest::IdOf;
using objtest::NewListId;

// The caller owns one reference and gives it back with Release once the string has been handed on.
VString* NewString(const char* text) {
    return SvrCreateStringW(text, 0, -1);
}

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        // The view's window fills the host, as in its MDI child.
        if (HWND child = GetWindow(window, GW_CHILD))
            MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

namespace {

// The process id in the file name keeps the list of a child run apart from that of the run that
// started it.
void RegisterList(const std::vector<std::string>& libraries) {
    objtest::RegisterClassServers(std::string(TESSARUN_TEST_DIR) + "\\pointview_" +
                                      std::to_string(GetCurrentProcessId()) + ".lst",
                                  libraries);
}

} // namespace

void RegisterServers() {
    // The store first (the schema derives from it), the utility library before the view.
    RegisterList({"geoxform.dll", "dbstore.dll", "recschema.dll", "apptools.dll", "pointview.dll"});
}

DWORD RunWithoutUtilityLibrary() {
    RegisterList({"geoxform.dll", "dbstore.dll", "recschema.dll", "pointview.dll"});
    // Both lookups come before SvrUnregisterClient; the exit code is 7 when both give null and 1
    // otherwise.
    bool missing = SvrGetMetaClass(ClassId::VPointview) == nullptr &&
                   SvrCreateObject(ClassId::VPointview, nullptr) == nullptr;
    SvrUnregisterClient();
    return missing ? kViewClassMissing : 1;
}

bool RecordingProgress::Progress(VString* text, uint16_t percent) {
    texts.push_back(text && text->GetText() ? text->GetText() : "");
    percents.push_back(percent);
    if (text) text->Release();
    return false;
}

void SyncRecorder::OnMessage(uint32_t message, void* data) {
    if (message != hmSyncFieldBook || !data) return;
    auto* sync = static_cast<FieldBookSyncMessage*>(data);
    // The recorder keeps its own copy of the name, readable after the message; a null name becomes
    // (null), not an empty text.
    syncs.push_back({sync->FieldBookName ? sync->FieldBookName : "(null)", sync->RecordNumber});
}

void PointviewTest::SetUp() {
    db.reset(static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr)));
    ASSERT_TRUE(db);
    std::string store = folder.File("Job.dir");
    profileFile = folder.File("Tessarun.INI");
    ASSERT_TRUE(CreateDirectoryA(store.c_str(), nullptr));
    ASSERT_TRUE(db->Create(store.c_str()));

    VString* name = NewString("Job.TPQ");
    VString* profile = NewString(profileFile.c_str());
    int32_t fbList = NewListId(db.get(), ClassId::VFBList);
    VProject::Ctor projectRecord = {{0},
                                    name,
                                    1,
                                    fbList,
                                    NewListId(db.get(), ClassId::VPointList),
                                    NewListId(db.get(), ClassId::VViewList),
                                    db.get(),
                                    profile};
    project = static_cast<VProject*>(db->CreateContainer(ClassId::VProject, &projectRecord));
    ASSERT_TRUE(project);
    // Borrowed from the project and not released here. ShowView hands the same formatter to the
    // view, which is why precisions set by a test show up in the cells.
    ASSERT_TRUE(SvrGetPropValue(AsRtti(project), ClassId::VProject, ProjectProp::FPAll, &formatter) &&
                formatter);

    VObject* books = db->GetContainer(fbList, 0);
    ASSERT_TRUE(books);
    for (int book = 0; book < 3; ++book) {
        VFieldBook::Ctor bookRecord = {{0},
                                       1,
                                       NewListId(db.get(), ClassId::VRawDataList),
                                       NewListId(db.get(), ClassId::VPointList),
                                       NewListId(db.get(), ClassId::VMru),
                                       NewListId(db.get(), ClassId::VMru),
                                       db.get(),
                                       profile};
        VObject* fieldBook = db->CreateObject(ClassId::VFieldBook, &bookRecord);
        ASSERT_TRUE(fieldBook);
        VString* bookName = NewString(kBookNames[book]);
        EXPECT_TRUE(SvrSetPropValue(AsRtti(fieldBook), ClassId::VFieldBook, FieldBookProp::Name, &bookName));
        bookName->Release();
        // Saved before the object is released; SetBookSelected below opens the book again by this
        // id.
        bookIds[book] = IdOf(fieldBook);
        EXPECT_TRUE(static_cast<VDBContainerBase*>(books)->Put(bookIds[book], nullptr));
        db->ReleaseObject(fieldBook);
        SetBookSelected(book, false);
    }
    db->ReleaseContainer(books);
    name->Release();
    profile->Release();

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kHostClass;
    // When several tests run in one process, later registrations fail because the class exists,
    // and window creation uses the first one; so the result is not checked.
    RegisterClassA(&windowClass);
    host = CreateWindowExA(0, kHostClass, "Reduced Coordinates", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20,
                           20, 760, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(host);
    ShowWindow(host, SW_SHOW);
}

// The view holds pointers to formatter, project and store, so it goes first, then the host window,
// the project container and the store. GoogleTest calls TearDown even after a failed SetUp, hence
// the null tests.
void PointviewTest::TearDown() {
    view.reset();
    if (host) DestroyWindow(host);
    if (project) db->ReleaseContainer(project);
    project = nullptr;
    if (db) {
        EXPECT_TRUE(db->Close());
    }
    // Three null arguments make Windows flush its cached copy of the profile file, before the
    // temporary folder is destroyed with the fixture.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, profileFile.c_str());
}

// A null feature code becomes an empty text, and a null recorded id falls back to the point id.
// The order of calls is the order of the list and so decides the order of the rows. Returns the
// store's object id, which the tree keeps as row data.
int32_t PointviewTest::AddPoint(const PointDef& point) {
    VString* pointId = NewString(point.pointId);
    VString* featureCode = NewString(point.featureCode ? point.featureCode : "");
    VString* recordedId = NewString(point.recordedId ? point.recordedId : point.pointId);
    VString* bookName = NewString(kBookNames[point.book]);
    VRedCoord::Ctor record = {{0},
                              pointId,
                              {point.xyz[0], point.xyz[1], point.xyz[2]},
                              featureCode,
                              bookIds[point.book],
                              point.recordNumber,
                              recordedId,
                              bookName,
                              {point.llh[0], point.llh[1], point.llh[2]}};
    VObject* object = db->CreateObject(ClassId::VRedCoord, &record);
    pointId->Release();
    featureCode->Release();
    recordedId->Release();
    bookName->Release();
    EXPECT_TRUE(object);
    int32_t id = IdOf(object);
    if (object) db->ReleaseObject(object);
    ReducedPointEntry entry = {};
    entry.objectId = uint32_t(id);
    lstrcpynA(entry.pointId, point.pointId, sizeof entry.pointId);
    EXPECT_TRUE(project->GetReducedPointList()->AddTail(&entry));
    return id;
}

void PointviewTest::AddStaleEntry(uint32_t objectId) {
    ReducedPointEntry entry = {};
    entry.objectId = objectId;
    lstrcpynA(entry.pointId, "STALE", sizeof entry.pointId);
    EXPECT_TRUE(project->GetReducedPointList()->AddTail(&entry));
}

void PointviewTest::SetProjectFlag(uint16_t index, bool value) {
    // The setter gets the address of a BOOL, a four-byte integer; a one-byte bool must not be
    // passed in its place.
    BOOL flag = value ? TRUE : FALSE;
    EXPECT_TRUE(SvrSetPropValue(AsRtti(project), ClassId::VProject, index, &flag));
}

void PointviewTest::SetBookSelected(int book, bool selected) {
    VObject* fieldBook = db->GetObject(bookIds[book], 0);
    ASSERT_TRUE(fieldBook);
    BOOL flag = selected ? TRUE : FALSE;
    EXPECT_TRUE(SvrSetPropValue(AsRtti(fieldBook), ClassId::VFieldBook, FieldBookProp::Selected, &flag));
    db->ReleaseObject(fieldBook);
}

void PointviewTest::SetNorthFirst(bool northFirst) {
    BOOL flag = northFirst ? TRUE : FALSE;
    EXPECT_TRUE(SvrSetPropValue(formatter, ClassId::VFmtParseAll, FmtProp::NorthFirst, &flag));
}

uint32_t PointviewTest::PointFlag(int32_t pointId, uint16_t index) {
    VObject* point = db->GetObject(pointId, 0);
    EXPECT_TRUE(point);
    // 2 is neither of the expected values, so a missing point or a failed read cannot pass for a
    // flag that is 0 or 1.
    BOOL flag = 2;
    if (point) {
        SvrGetPropValue(AsRtti(point), ClassId::VRedCoord, index, &flag);
        db->ReleaseObject(point);
    }
    return uint32_t(flag);
}

HWND PointviewTest::ShowView(VProgress* progress) {
    VPointview::Ctor record = {{0}, formatter, project, db.get(), progress};
    view.reset(static_cast<VPointview*>(SvrCreateObject(ClassId::VPointview, &record)));
    EXPECT_TRUE(view);
    if (!view) return nullptr;
    list = view->CreateWindow(host);
    EXPECT_TRUE(list);
    RECT client;
    GetClientRect(host, &client);
    // The host had its size before this child existed, so no WM_SIZE has fitted the child to it
    // yet.
    MoveWindow(list, 0, 0, client.right, client.bottom, TRUE);
    UpdateWindow(host);
    return list;
}

int PointviewTest::RowCount() const {
    return int(SendMessageA(list, TKM_ROWCOUNT, 0, 0));
}

// The column is a setting of the control that TKM_GETTEXT goes by, so it is set first and put back
// to 0 afterwards. A negative length gives (no row), which cannot be mistaken for an empty cell.
std::string PointviewTest::Cell(int row, int column) const {
    char text[TREEKIT_TEXT_MAX + 1] = {};
    SendMessageA(list, TKM_SETTEXTCOLUMN, WPARAM(column), 0);
    LRESULT length = SendMessageA(list, TKM_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
    SendMessageA(list, TKM_SETTEXTCOLUMN, 0, 0);
    return length < 0 ? "(no row)" : text;
}

std::string PointviewTest::Heading(int column) const {
    char text[TREEKIT_TEXT_MAX + 1] = {};
    SendMessageA(list, TKM_SETTEXTCOLUMN, WPARAM(column), 0);
    SendMessageA(list, TKM_GETHEADING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(list, TKM_SETTEXTCOLUMN, 0, 0);
    return text;
}

std::vector<std::string> PointviewTest::Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < RowCount(); ++row)
        texts.push_back(Cell(row, column));
    return texts;
}

LOGFONTA PointviewTest::RowFont(int row) const {
    TreeKitCellInfo info = {row, -1, 0, 0, nullptr, nullptr};
    LOGFONTA font = {};
    EXPECT_TRUE(SendMessageA(list, TKM_GETCELLINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // A row without a font of its own reports null; the stock font then stands in, so a plain row
    // is tested with real weight and strikeout values.
    HFONT handle = info.font ? info.font : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    GetObjectA(handle, sizeof font, &font);
    return font;
}

std::vector<int> PointviewTest::SelectedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (SendMessageA(list, TKM_ISSELECTED, WPARAM(row), 0)) rows.push_back(row);
    return rows;
}

int PointviewTest::Caret() const {
    return int(SendMessageA(list, TKM_GETCARET, 0, 0));
}

// Clears the whole selection, then moves the caret, then selects the row, so the row ends up as
// the sole selection and the caret sits on it.
void PointviewTest::SelectOnly(int row) {
    SendMessageA(list, TKM_SELECTROW, 0, -1);
    SendMessageA(list, TKM_SETCARET, WPARAM(row), 0);
    SendMessageA(list, TKM_SELECTROW, 1, LPARAM(row));
}

} // namespace pvtest
