// The host window and helpers of the kit's tests.
#include "gridfixture.h"

#include "testkit.h"

namespace {

const char kHostClass[] = "SpreadKitTestHost";
// Kept outside the fixture because the window procedure has no fixture object to reach. SetUp
// clears it and TakeNotices empties it.
std::vector<Notice> notices;

// Records a message from the grid first and calls onNotice after that, so the record stands even
// when the callback destroys the grid. Everything else goes to DefWindowProcA.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool ours = false;
    // WM_COMMAND packs the control's id into the low word and the notification code into the high
    // word; the owner messages below carry the id as the whole wParam.
    if (message == WM_COMMAND && LOWORD(wParam) == kGridId) {
        notices.push_back(Notice{WM_COMMAND, HIWORD(wParam), 0, 0, 0});
        ours = true;
    } else if ((message == SSM_EDITMODEON || message == SSM_EDITMODEOFF || message == SSM_COMBOSELCHANGE) &&
               wParam == kGridId) {
        // The fields are copied into the Notice, so nothing holds on to the sender's record after
        // the message returns.
        const auto* record = reinterpret_cast<const SS_CELLNOTIFY*>(lParam);
        notices.push_back(Notice{message, 0, record->col, record->row, record->changed});
        ours = true;
    }
    if (ours) {
        // An empty std::function throws when called, and onNotice is empty unless a test sets it.
        if (onNotice) onNotice(window, message);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterHost() {
    static bool registered = false;
    // A window class lasts for the whole process and cannot be registered twice under one name, so
    // later tests skip this.
    if (registered) return;
    WNDCLASSA host = {};
    host.lpfnWndProc = HostProc;
    host.hInstance = GetModuleHandleA(nullptr);
    host.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class brush may be given as a system colour index plus one.
    host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    host.lpszClassName = kHostClass;
    RegisterClassA(&host);
    registered = true;
}

// A colour no cell has by default.
constexpr COLORREF kMarker = RGB(1, 254, 3);

} // namespace

// One callback for the whole process, which is why SetUp and TearDown both reset it.
std::function<void(HWND host, UINT message)> onNotice;

// Lets a failed comparison print readable notices. The id is written in hex, and std::dec is set
// back so that the cell numbers come out decimal.
std::ostream& operator<<(std::ostream& out, const Notice& notice) {
    if (notice.message == WM_COMMAND) return out << "{WM_COMMAND " << notice.code << "}";
    return out << "{0x" << std::hex << notice.message << std::dec << " (" << notice.col << ", " << notice.row
               << ") changed " << notice.changed << "}";
}

// The builders fill the fields that do not apply with 0, as HostProc does, because operator==
// compares all five.
Notice Command(int code) {
    return Notice{WM_COMMAND, code, 0, 0, 0};
}

Notice EditOn(int col, int row) {
    return Notice{SSM_EDITMODEON, 0, col, row, 0};
}

// The flag is compared as a number, so a changed edit has to arrive as exactly 1.
Notice EditOff(int col, int row, bool changed) {
    return Notice{SSM_EDITMODEOFF, 0, col, row, changed ? 1 : 0};
}

Notice ComboChosen(int col, int row) {
    return Notice{SSM_COMBOSELCHANGE, 0, col, row, 0};
}

void GridTest::SetUp() {
    RegisterHost();
    onNotice = nullptr;
    // Hidden: the calls work the same, and Wine takes seconds to take a shown window away.
    host_ = CreateWindowExA(0, kHostClass, "Spreadsheet kit test", WS_OVERLAPPEDWINDOW, 40, 40, 640, 420,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
    // For a child window the menu argument is its id, which HostProc uses to tell the grid's
    // messages from others.
    grid_ = CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 8, 8,
                            600, 360, host_, reinterpret_cast<HMENU>(kGridId), GetModuleHandleA(nullptr),
                            nullptr);
    ASSERT_NE(grid_, nullptr);
    // Cleared last, so that messages sent while the windows were created do not count for the
    // test.
    notices.clear();
}

void GridTest::TearDown() {
    // Dropped before the windows go, so that no message sent during their destruction runs a
    // callback of the finished test.
    onNotice = nullptr;
    // The key state belongs to the thread and would carry over into the next test.
    HoldKeys({});
    // Destroying the host destroys its child grid too. host_ is null when SetUp failed to create
    // it.
    if (host_) DestroyWindow(host_);
    testkit::DispatchPending();
}

std::string GridTest::Data(SS_COORD col, SS_COORD row) const {
    // The "?" shows up in the result if the call writes nothing, which an empty start could not
    // tell from an empty cell.
    char buffer[SPREADKIT_TEXT_MAX + 1] = "?";
    int length = SSGetData(grid_, col, row, buffer);
    // Each read also checks that both ways of asking for the length agree.
    EXPECT_EQ(length, SSGetDataLen(grid_, col, row));
    return buffer;
}

std::string GridTest::Value(SS_COORD col, SS_COORD row) const {
    char buffer[SPREADKIT_TEXT_MAX + 1] = "?";
    SSGetValue(grid_, col, row, buffer);
    return buffer;
}

// A failed ASSERT here ends this helper only; the calling test is marked failed but runs on.
void GridTest::MakeCombo(SS_COORD col, SS_COORD row, const char* items) const {
    SS_CELLTYPE type;
    ASSERT_EQ(SSSetTypeComboBox(&type, 0, items), &type);
    ASSERT_TRUE(SSSetCellType(grid_, col, row, &type));
}

void GridTest::MakeEdit(SS_COORD col, SS_COORD row, long style, int maxLength) const {
    SS_CELLTYPE type;
    SSSetTypeEdit(&type, style, maxLength, SS_CASE_AS_TYPED);
    ASSERT_TRUE(SSSetCellType(grid_, col, row, &type));
}

// Has the grid draw itself into a memory bitmap through WM_PRINTCLIENT, so the result does not
// depend on the window being visible.
GridTest::Painting GridTest::Paint() const {
    RECT client;
    GetClientRect(grid_, &client);
    Painting painting;
    painting.width = client.right;
    painting.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    // A negative height puts the top row first in memory, the order that Painting::At indexes.
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(grid_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // GDI may hold drawing calls back in a batch; they must be done before the bits are read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    painting.pixels.reserve(static_cast<size_t>(client.right) * client.bottom);
    for (int i = 0; i < client.right * client.bottom; ++i) {
        uint32_t pixel = pixels[i]; // 0x00RRGGBB
        // The bitmap keeps red in the high byte and COLORREF keeps it in the low one: 0x0001FE03
        // becomes RGB(1, 254, 3), which is 0x0003FE01.
        painting.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
    // A bitmap cannot be deleted while it is selected, and deleting it frees the bits, so the copy
    // above has to come first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return painting;
}

// Paints the whole grid for one pixel; to look at several, call Paint once and use At.
COLORREF GridTest::PaintedPixel(int x, int y) const {
    return Paint().At(x, y);
}

// Gives the cell the marker as both its colours, paints, and returns the box around all marker
// pixels, with right and bottom one past the last.
RECT GridTest::DrawnCell(SS_COORD col, SS_COORD row) const {
    SSSetColor(grid_, col, row, kMarker, kMarker);
    Painting painting = Paint();
    // Starts inside out, so that the first marker pixel sets all four sides. A cell that is not
    // drawn keeps right and bottom at -1.
    RECT box = {painting.width, painting.height, -1, -1};
    for (int y = 0; y < painting.height; ++y)
        for (int x = 0; x < painting.width; ++x)
            if (painting.At(x, y) == kMarker) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // Goes back to the default colours, not to the ones before: colours a test gave this cell are
    // gone after the call.
    SSSetColor(grid_, col, row, SS_COLOR_DEFAULT, SS_COLOR_DEFAULT);
    return box;
}

// With a box from 10 to 31 the middle is 20. For a cell out of view the expectation fails, but a
// point is still returned.
POINT GridTest::Centre(SS_COORD col, SS_COORD row) const {
    RECT box = DrawnCell(col, row);
    EXPECT_LT(box.left, box.right) << "cell (" << col << ", " << row << ") not drawn";
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

void GridTest::Press(POINT point, UINT keys) const {
    SendMessageA(grid_, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
    // The release leaves out MK_LBUTTON, since the button is no longer down at that moment.
    SendMessageA(grid_, WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
}

// Replaces the state of all 256 keys, so keys not listed count as up and an empty list releases
// everything. The high bit, 0x80, marks a key as down.
void GridTest::HoldKeys(std::initializer_list<int> keys) {
    BYTE state[256] = {};
    for (int key : keys)
        state[key] = 0x80;
    SetKeyboardState(state);
}

void GridTest::Key(UINT key, bool shift) const {
    if (shift) HoldKeys({VK_SHIFT});
    HWND focus = GetFocus();
    SendMessageA(focus, WM_KEYDOWN, key, 1);
    // The key press may close the editor that had the focus, as Enter does, so the release is sent
    // only if that window still exists.
    if (IsWindow(focus)) SendMessageA(focus, WM_KEYUP, key, 0xC0000001);
    if (shift) HoldKeys({});
}

void GridTest::Type(const char* text) const {
    // The focus is looked up for each character: the first one may open an editor, and the rest
    // must go there. The cast keeps characters above 127 from turning into negative codes.
    for (const char* c = text; *c; ++c)
        SendMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(*c), 1);
}

SS_CELLCOORD GridTest::ActiveCell() const {
    SS_COORD col = 0, row = 0;
    SSGetActiveCell(grid_, &col, &row);
    return SS_CELLCOORD{static_cast<int32_t>(col), static_cast<int32_t>(row)};
}

HWND GridTest::Editor() const {
    // Takes the grid's first child window, which relies on the open editor being its only one.
    return GetWindow(grid_, GW_CHILD);
}

std::vector<Notice> GridTest::TakeNotices() {
    std::vector<Notice> taken;
    // The swap leaves the shared list empty, so the next call returns only what came later.
    taken.swap(notices);
    return taken;
}
