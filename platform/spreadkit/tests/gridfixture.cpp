// The host window and helpers of the kit's tests.
#include "gridfixture.h"

#include "testkit.h"

namespace {

constexpr int kGridId = 201;
const char kHostClass[] = "SpreadKitTestHost";

void RegisterHost() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA host = {};
    host.lpfnWndProc = DefWindowProcA;
    host.hInstance = GetModuleHandleA(nullptr);
    host.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    host.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    host.lpszClassName = kHostClass;
    RegisterClassA(&host);
    registered = true;
}

} // namespace

void GridTest::SetUp() {
    RegisterHost();
    // Hidden: the calls work the same, and Wine takes seconds to take a shown window away.
    host_ = CreateWindowExA(0, kHostClass, "Spreadsheet kit test", WS_OVERLAPPEDWINDOW, 40, 40, 640, 420,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
    grid_ = CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 8, 8, 600, 360,
                            host_, reinterpret_cast<HMENU>(kGridId), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(grid_, nullptr);
}

void GridTest::TearDown() {
    if (host_) DestroyWindow(host_);
    testkit::PumpMessages(0);
}

std::string GridTest::Data(SS_COORD col, SS_COORD row) const {
    char buffer[SPREADKIT_TEXT_MAX + 1] = "?";
    int length = SSGetData(grid_, col, row, buffer);
    EXPECT_EQ(length, SSGetDataLen(grid_, col, row));
    return buffer;
}

std::string GridTest::Value(SS_COORD col, SS_COORD row) const {
    char buffer[SPREADKIT_TEXT_MAX + 1] = "?";
    SSGetValue(grid_, col, row, buffer);
    return buffer;
}

void GridTest::MakeCombo(SS_COORD col, SS_COORD row, const char* items) const {
    SS_CELLTYPE type;
    ASSERT_EQ(SSSetTypeComboBox(&type, 0, items), &type);
    ASSERT_TRUE(SSSetCellType(grid_, col, row, &type));
}
