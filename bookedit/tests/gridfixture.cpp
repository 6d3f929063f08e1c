// The tree grid tests' helpers.
#include "gridfixture.h"

#include <string.h>

#include "testkit.h"

namespace {

// Registers the utility library and the test class server once for the whole program.
class ServerEnvironment : public ::testing::Environment {
public:
    // Puts the server list in a file for the registration call to read, then looks up three
    // classes. A list that was written but not loaded shows here as a null meta class, not as
    // failing object creation in later tests.
    void SetUp() override {
        // The process id in the name keeps two runs of the program at the same time from
        // overwriting each other's list.
        std::string list = std::string(TESSARUN_TEST_DIR) + "\\bookedit_" +
                           std::to_string(GetCurrentProcessId()) + "_classes.lst";
        std::string text = "geoxform.dll\r\ndbstore.dll\r\nrecschema.dll\r\napptools.dll\r\n" +
                           std::string(TESSARUN_TEST_DIR) + "\\betest_objects.dll\r\n";
        ASSERT_TRUE(testkit::WriteFileBytes(list, text));
        SvrRegisterClient(testkit::ObjectServerListName(list).c_str());
        // The list file has to exist during the registration call and no longer.
        DeleteFileA(list.c_str());
        ASSERT_NE(SvrGetMetaClass(gridtest::kThingClass), nullptr);
        ASSERT_NE(SvrGetMetaClass(ClassId::VUndoList), nullptr);
        ASSERT_NE(SvrGetMetaClass(gridtest::kRecordClass), nullptr);
    }
    void TearDown() override { SvrUnregisterClient(); }
};

::testing::Environment* const gServers = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

} // namespace

TestGrid::TestGrid(TWindow* parent, int id, int x, int y, int w, int h) : STreeEdit(parent, id, x, y, w, h) {
    units_ = static_cast<VFmtParse*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr)));
    undo_ = static_cast<VUndoList*>(SvrCreateObject(ClassId::VUndoList, nullptr));
}

TestGrid::TestGrid(TWindow* parent, int resourceId) : STreeEdit(parent, resourceId) {
    units_ = static_cast<VFmtParse*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr)));
    undo_ = static_cast<VUndoList*>(SvrCreateObject(ClassId::VUndoList, nullptr));
}

// This body runs before the STreeEdit destructor, so by then both objects are gone and the
// overrides that returned them no longer apply.
TestGrid::~TestGrid() {
    SvrDeleteObject(undo_);
    SvrDeleteObject(units_);
}

// Counts the refusal and lets the test choose the answer through keepEditorOnFailure, which starts
// out true.
bool TestGrid::ValidationFailed(VRtti*, uint32_t, uint16_t, uint32_t, const void*) {
    ++validationFailures;
    return keepEditorOnFailure;
}

GridHost::GridHost() : TWindow(static_cast<TWindow*>(nullptr), "Field book grid") {
    Attr.Style = WS_OVERLAPPEDWINDOW;
    Attr.X = 20;
    Attr.Y = 20;
    Attr.W = 640;
    Attr.H = 360;
}

void GridTest::SetUp() {
    HoldShift(false);
    host.reset(new GridHost);
    // The host owns the grid, so the fixture holds a plain pointer that goes stale once the host
    // is reset. The grid has to be made before host->Create(), which is what gives it a window.
    grid = new TestGrid(host.get(), 301, 4, 4, 620, 320);
    ASSERT_TRUE(host->Create());
    ASSERT_NE(grid->GetHandle(), nullptr);
    ASSERT_NE(grid->units_, nullptr);
    ASSERT_NE(grid->undo_, nullptr);
    TreeKitColumn columns[3] = {};
    const char* titles[3] = {"Point", "Value", "More"};
    for (int i = 0; i < 3; ++i) {
        columns[i].width = i == 2 ? -1 : 200;
        columns[i].title = titles[i];
    }
    ASSERT_EQ(grid->SendMessage(TKM_DEFINECOLUMNS, 3, reinterpret_cast<LPARAM>(columns)), 1);
}

void GridTest::TearDown() {
    host.reset(); // the grid goes with its host, and its bindings with it
    // The things go last because rows made by AddRow hold their addresses, and the grid must be
    // gone before those addresses die.
    for (VRtti* thing : things)
        SvrDeleteObject(thing);
    HoldShift(false);
}

VRtti* GridTest::NewThing(double distance, const char* name) {
    auto* thing = static_cast<VRtti*>(SvrCreateObject(gridtest::kThingClass, nullptr));
    EXPECT_NE(thing, nullptr);
    // Recorded before the properties are set, so TearDown still deletes the thing when an
    // expectation below fails.
    things.push_back(thing);
    EXPECT_TRUE(SvrSetPropValue(thing, gridtest::kThingClass, gridtest::tpDistance, &distance));
    VString* text = SvrCreateStringA(name, 0, -1);
    EXPECT_TRUE(SvrSetPropValue(thing, gridtest::kThingClass, gridtest::tpName, &text));
    // Gives back the reference that SvrCreateStringA returned.
    text->Release();
    return thing;
}

CellDescr GridTest::Cell(uint16_t index, uint8_t column, uint32_t element) const {
    CellDescr cell;
    cell.ClassId = gridtest::kThingClass;
    cell.Index = index;
    cell.Column = column;
    cell.Element = element;
    return cell;
}

// Kind 0 binds an object in memory and stores its address as the 32-bit object id; AddDatabaseRow
// uses kind 1 with the record's id instead.
int GridTest::AddRow(int level, VRtti* object, std::vector<CellDescr> cells, const char* label) {
    return BindRow(level, 0, uint32_t(reinterpret_cast<uintptr_t>(object)), std::move(cells), label);
}

int GridTest::AddDatabaseRow(int level, int32_t id, std::vector<CellDescr> cells, const char* label) {
    return BindRow(level, 1, uint32_t(id), std::move(cells), label);
}

int GridTest::BindRow(int level, uint32_t kind, uint32_t objectId, std::vector<CellDescr> cells,
                      const char* label) {
    return BindRowIn(grid, level, kind, objectId, std::move(cells), label);
}

// Taking the grid as a parameter lets a test bind rows in a second grid, while the cell lists
// still live in this fixture.
int GridTest::BindRowIn(TestGrid* target, int level, uint32_t kind, uint32_t objectId,
                        std::vector<CellDescr> cells, const char* label) {
    TestGrid* grid = target;
    int row = int(grid->SendMessage(TKM_ADDROW, 0, reinterpret_cast<LPARAM>(label)));
    if (level) grid->SendMessage(TKM_SETLEVEL, WPARAM(row), level);
    // The binding points into the vector's storage. With a separate heap vector for each row,
    // growth of cellLists moves the owning pointers but not the cells, so earlier bindings stay
    // valid.
    cellLists.emplace_back(new std::vector<CellDescr>(std::move(cells)));
    auto* binding = new ItemDescr;
    binding->Kind = kind;
    binding->ObjectId = objectId;
    binding->Cells = cellLists.back()->data();
    binding->CellCount = uint8_t(cellLists.back()->size());
    // The binding passes to the grid and the fixture keeps no pointer to it. It has to be complete
    // before this call, and the refresh comes after it because the cell texts are drawn from the
    // binding.
    grid->AttachRowBinding(row, binding);
    grid->RefreshRow(row, false);
    return row;
}

std::string GridTest::Text(int row, int column) const {
    return grid->GetCellText(row, column);
}

void GridTest::Show() {
    host->Show(SW_SHOWNOACTIVATE);
    UpdateWindow(host->GetHandle());
    testkit::DispatchPending();
}

double GridTest::Distance(VRtti* thing) const {
    double value = 0;
    EXPECT_TRUE(SvrGetPropValue(thing, gridtest::kThingClass, gridtest::tpDistance, &value));
    return value;
}

// The property hands out a reference that must be released, so the text is copied first. A null
// string reads as "".
std::string GridTest::Name(VRtti* thing) const {
    VString* text = nullptr;
    EXPECT_TRUE(SvrGetPropValue(thing, gridtest::kThingClass, gridtest::tpName, &text));
    std::string name = text ? text->GetText() : "";
    if (text) text->Release();
    return name;
}

uint32_t GridTest::Mount(VRtti* thing) const {
    uint32_t value = 0;
    EXPECT_TRUE(SvrGetPropValue(thing, gridtest::kThingClass, gridtest::tpMount, &value));
    return value;
}

int32_t GridTest::Active(VRtti* thing) const {
    int32_t value = 0;
    EXPECT_TRUE(SvrGetPropValue(thing, gridtest::kThingClass, gridtest::tpActive, &value));
    return value;
}

// The target is looked up for each key, since the key before may have opened or closed an editor.
// The message is sent straight to the window, so no WM_CHAR follows from it; tests use Char for
// that.
void GridTest::Key(UINT key) {
    HWND target = grid->GetEditorWindow() ? grid->GetEditorWindow() : grid->GetHandle();
    SendMessageA(target, WM_KEYDOWN, key, 1);
    Pump();
}

void GridTest::Char(char c) {
    HWND target = grid->GetEditorWindow() ? grid->GetEditorWindow() : grid->GetHandle();
    // The cast keeps a character above 0x7F from being sign-extended into a huge WPARAM.
    SendMessageA(target, WM_CHAR, WPARAM((unsigned char)c), 1);
}

// Char picks its window anew each time: when the first character opens an editor, the rest go into
// that editor.
void GridTest::Type(const std::string& text) {
    for (char c : text)
        Char(c);
}

// SetKeyboardState replaces the thread's whole key table, so this also releases the other keys.
// The high bit, 0x80, marks a key as down.
void GridTest::HoldShift(bool held) {
    BYTE state[256] = {};
    if (held) state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
}

void GridTest::Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
