// The host window and helpers of the kit's tests.
#include "treefixture.h"

#include "testkit.h"

#include <ostream>

namespace {

// Gives each test a fresh host window and control, and wraps the kit's messages in short helpers.
// The host hands its commands to RecordNotice, which copies the control's notify record into one
// list that TakeNotices empties. That list and the two switches below are globals shared between
// tests. Recreate resets them, so a test must set the switches after its last call to it.
constexpr int kTreeId = 101;
std::vector<Notice> notices;

// Records a notification of the tree with the row of its notify record; a drag over a row is
// allowed unless the test refuses that row.
void RecordNotice(const testkit::HostWindow::Command& command) {
    if (command.id != kTreeId) return;
    // The control answers with a pointer to its own record, so dropAllowed written through it is
    // also how the host's reply gets back to the control.
    auto* record =
        reinterpret_cast<TreeKitNotifyRecord*>(SendMessageA(command.control, TKM_GETNOTIFYRECORD, 0, 0));
    // This comes before the copy below, so the recorded notice shows the reply. A row of -1 is
    // refused even when refusedDropRow is -1.
    if (command.code == TKN_DRAGOVER) record->dropAllowed = record->row >= 0 && record->row != refusedDropRow;
    notices.push_back(Notice{command.code, record->row, record->copy, record->dropAllowed});
    // Asks for the first child again after each destruction, until none is left.
    if (command.code == TKN_COMMITEDITOR && closeEditorsOnCommit)
        while (HWND child = GetWindow(command.control, GW_CHILD))
            DestroyWindow(child);
}

} // namespace

int refusedDropRow = -1;
bool closeEditorsOnCommit = true;

std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    // std::hex stays in force on the stream, so std::dec is needed before the row.
    return out << "{code 0x" << std::hex << notice.code << std::dec << ", row " << notice.row << ", copy "
               << notice.copy << ", drop " << notice.dropAllowed << "}";
}

// Equality compares four fields, so this does not match a notice recorded with copy or dropAllowed
// set.
Notice N(int code, int row) {
    return Notice{code, row, 0, 0};
}

void TreeTest::SetUp() {
    hostWindow_.reset(new testkit::HostWindow("Tree kit test", RECT{40, 40, 680, 460}));
    hostWindow_->OnCommand(RecordNotice);
    host_ = hostWindow_->Handle();
    ASSERT_NE(host_, nullptr);
    Recreate(0);
}

void TreeTest::Recreate(DWORD style) {
    if (tree_) DestroyWindow(tree_);
    style_ = style;
    // For a child window the menu argument carries the control id, which RecordNotice checks.
    tree_ = CreateWindowExA(0, TREEKIT_CLASS_NAME, "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 8, 8, 600,
                            360, host_, reinterpret_cast<HMENU>(kTreeId), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tree_, nullptr);
    // Clearing after creation also drops notices sent while the old control was destroyed or the
    // new one made.
    notices.clear();
    refusedDropRow = -1;
    closeEditorsOnCommit = true;
}

void TreeTest::TearDown() {
    hostWindow_.reset();
    host_ = nullptr;
    // Handles messages still queued, so they are not left for the next test.
    testkit::DispatchPending();
}

LRESULT TreeTest::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageA(tree_, message, wParam, lParam);
}

int TreeTest::Add(const char* text, int level) const {
    int row = static_cast<int>(Send(TKM_ADDROW, 0, reinterpret_cast<LPARAM>(text)));
    if (level) Send(TKM_SETLEVEL, row, level);
    return row;
}

std::string TreeTest::Text(int row) const {
    // Starts empty, so a refused request gives an empty string. The text comes from the column
    // last chosen with TKM_SETTEXTCOLUMN.
    char buffer[TREEKIT_TEXT_MAX + 1] = "";
    Send(TKM_GETTEXT, row, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

int TreeTest::Count() const {
    return static_cast<int>(Send(TKM_ROWCOUNT));
}

RECT TreeTest::CellRect(int row, int column) const {
    // The column goes in through the left field, and the control overwrites it with the rectangle.
    RECT rect = {column, 0, 0, 0};
    EXPECT_EQ(Send(TKM_GETCELLRECT, row, reinterpret_cast<LPARAM>(&rect)), 1)
        << "row " << row << " column " << column;
    return rect;
}

POINT TreeTest::CellPoint(int row, int column) const {
    RECT rect = CellRect(row, column);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Sends a single mouse message; a button release needs a call of its own.
void TreeTest::Click(UINT message, POINT point, UINT keys) const {
    Send(message, keys, MAKELPARAM(point.x, point.y));
}

void TreeTest::Key(UINT key) const {
    Send(WM_KEYDOWN, key, 1);
    // The two top bits mark a key that was down and is now released, with a repeat count of 1.
    Send(WM_KEYUP, key, 0xC0000001);
}

std::vector<Notice> TreeTest::TakeNotices() {
    std::vector<Notice> taken;
    taken.swap(notices);
    return taken;
}

HBITMAP SolidBitmap(int width, int height, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SetPixelV(memory, 0, 0, RGB(255, 255, 255));
    // The bitmap must be out of the memory DC before the caller can select it elsewhere; the
    // caller deletes it.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}
