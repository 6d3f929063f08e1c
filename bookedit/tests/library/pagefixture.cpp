// The page tests' fixture.
#include "pagefixture.h"

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/lists.h"
#include "recschema/neebase.h"
#include "recschema/project.h"
#include "recschema/recobservation.h"
#include "treekit/treekit.h"
#include "winlib/window.h"

// Shows a field book page in a host window and reads it back by sending messages to its tree
// control. OpenPage makes the project first and then calls ShowPage, which finds the tree and the
// page object behind it; the row helpers send to that tree, so they need ShowPage to have
// succeeded. Station and Observation write to the database, and the tests reload the page before
// they look for the new rows. Rows are tied to records through the binding that each row carries.
void PageTest::OpenPage(const std::vector<std::string>& books) {
    MakeProject(books);
    ShowPage();
}

void PageTest::ShowPage() {
    // Cleared first, so that a handle left from an earlier ShowPage cannot satisfy the check after
    // the search.
    tree = nullptr;
    HWND window = OpenWindow();
    ASSERT_NE(window, nullptr);
    host->Show(SW_SHOWNOACTIVATE);
    Pump();
    // Walks the direct children without stopping, so the last match wins. The style bit is the
    // child's own, which tells a shown page from a hidden one with the same control id.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 120 && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)) tree = child;
    ASSERT_NE(tree, nullptr);
    page = static_cast<FBTab*>(TWindow::FromHandle(tree));
    ASSERT_NE(page, nullptr);
}

// The caller owns the editor and ends it with SvrDeleteObject, as Insert does.
VFBInterface* PageTest::NewEditor(uint32_t editorClass, int32_t recordId, int32_t level, int32_t row) {
    VFBInterface::Ctor record = {0, recordId, page, database, level, row};
    return static_cast<VFBInterface*>(SvrCreateObject(editorClass, &record));
}

bool PageTest::Insert(uint32_t editorClass, int32_t recordId, uint32_t flags, int32_t level, int32_t row) {
    VFBInterface* editor = NewEditor(editorClass, recordId, level, row);
    EXPECT_NE(editor, nullptr) << editorClass;
    if (!editor) return false;
    bool made = editor->InsertRows(flags);
    // The answer is already kept in made, so the editor can go before the pump handles the
    // messages the insertion left behind.
    SvrDeleteObject(editor);
    Pump();
    return made;
}

int PageTest::Rows() {
    return int(SendMessageA(tree, TKM_ROWCOUNT, 0, 0));
}

FBItemDescr* PageTest::Binding(int row) {
    return reinterpret_cast<FBItemDescr*>(SendMessageA(tree, TKM_GETROWDATA, row, 0));
}

std::vector<int32_t> PageTest::Members(size_t most) {
    std::vector<int32_t> ids;
    VObject* object = database->GetContainer(RawDataListId(0), 0);
    auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(object));
    // The index decides the order in which FirstId and NextId walk the list, so it is set before
    // the walk starts.
    list->SetIndex(kRecNumKey);
    for (int32_t id = list->FirstId(); id != kNullObjectId && ids.size() < most; id = list->NextId())
        ids.push_back(id);
    database->ReleaseContainer(object);
    return ids;
}

std::vector<std::pair<int32_t, int>> PageTest::Shown() {
    std::vector<std::pair<int32_t, int>> shown;
    // Folds neighbouring rows of one record into one entry: rows of records 5, 5, 8 give 5 and 8.
    // A skipped row leaves previous as it was, so a row without a record between two rows of
    // record 5 does not list it twice.
    int32_t previous = 0;
    for (int row = 0; row < Rows(); ++row) {
        FBItemDescr* binding = Binding(row);
        if (!binding || binding->RecordFlag != 1 || binding->RecordId == previous) continue;
        previous = binding->RecordId;
        shown.push_back({binding->RecordId, Level(row)});
    }
    return shown;
}

int PageTest::RowOf(int32_t recordId) {
    for (int row = 0; row < Rows(); ++row)
        if (FBItemDescr* binding = Binding(row))
            if (binding->RecordFlag == 1 && binding->RecordId == recordId) return row;
    return -1;
}

int PageTest::Level(int row) {
    return int(SendMessageA(tree, TKM_GETLEVEL, row, 0));
}

std::string PageTest::Cell(int row, int column) {
    char text[TREEKIT_TEXT_MAX + 1] = {};
    // The text request carries only a row and a buffer, so the column has to be chosen by a
    // message of its own before it.
    SendMessageA(tree, TKM_SETTEXTCOLUMN, column, 0);
    SendMessageA(tree, TKM_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
}

void PageTest::SetNorthFirst(bool northFirst) {
    VFmtParseAll* units = nullptr;
    ASSERT_TRUE(
        SvrGetPropValue(reinterpret_cast<VRtti*>(project), ClassId::VProject, ProjectProp::FPAll, &units));
    // The value is handed over by address, so the bool is first widened to a full BOOL.
    BOOL value = northFirst;
    ASSERT_TRUE(SvrSetPropValue(units, ClassId::VFmtParseAll, FmtProp::NorthFirst, &value));
}

int32_t PageTest::Station(const char* id) {
    int32_t record = AddRecord(0, ClassId::VRecStation);
    SetText(record, ClassId::VNEEBase, NEEBaseProp::PointId, id);
    return record;
}

int32_t PageTest::Observation(const char* target, const char* source) {
    int32_t record = AddRecord(0, ClassId::VRecObservation);
    SetText(record, ClassId::VRecObservation, RecObservationProp::TargetPointId, target);
    SetText(record, ClassId::VRecObservation, RecObservationProp::SourcePointId, source);
    return record;
}

void PageTest::Screenshot(const char* name) {
    SendMessageA(tree, TKM_FITCOLUMN, WPARAM(-1), 0);
    // RDW_UPDATENOW paints the host and its children before the call returns, so the picture does
    // not show stale content.
    RedrawWindow(host->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    testkit::SaveScreenshot(host->GetHandle(), name);
}

void PageTest::ExpectItemsWhole(HWND list) {
    HDC dc = GetDC(list);
    // A fresh device context holds the system's default font; without the list's own font the
    // measured widths would not be those on screen. The old font goes back before the context is
    // released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    RECT area = {};
    GetClientRect(list, &area);
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        char name[256] = {};
        SendMessageA(list, LB_GETTEXT, item, LPARAM(name));
        SIZE size = {};
        GetTextExtentPoint32A(dc, name, lstrlenA(name), &size);
        EXPECT_LT(size.cx, area.right) << name;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
}

void PageTest::SelectRecord(int32_t record) {
    int row = RowOf(record);
    ASSERT_GE(row, 0);
    // The current cell and the selected row are set separately, so both are needed to stand where
    // a click would leave them.
    ASSERT_TRUE(page->SetCurrentCell(row, 0));
    SendMessageA(tree, TKM_SETSELECTEDROW, row, 0);
}

std::string PageTest::UndoText() {
    char text[kUndoTextSize] = {};
    view->GetUndoText(text);
    return text;
}
