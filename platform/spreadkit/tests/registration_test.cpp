// The kit's window class, available while the kit is loaded, and calls on windows that are
// not grids.
#include "gridfixture.h"

namespace {

// The class is looked up and the window created with the test program's own module handle, which
// finds a class registered by another module only if that was registered as global.
TEST(Registration, TheClassExistsWhileTheKitIsLoaded) {
    WNDCLASSA info = {};
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), SPREADKIT_CLASS_NAME, &info)) << "a global class";
    // Without CS_DBLCLKS Windows sends a window no double-click messages.
    EXPECT_TRUE(info.style & CS_DBLCLKS);
    EXPECT_GE(info.cbWndExtra, static_cast<int>(sizeof(void*)));
    HWND grid = CreateWindowExA(0, SPREADKIT_CLASS_NAME, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(grid, nullptr);
    // No size has been set yet, so these are the columns and rows a new grid starts with.
    EXPECT_EQ(SSGetMaxCols(grid), 5);
    EXPECT_EQ(SSGetMaxRows(grid), 20);
    DestroyWindow(grid);
}

TEST(Registration, CallsOnOtherWindowsAnswerNothing) {
    HWND button = CreateWindowExA(0, "BUTTON", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    // The buffer starts out non-empty, so the check for "" proves that the failing call still ends
    // the string.
    char buffer[8] = "x";
    SS_COORD cols = 7, rows = 7;
    EXPECT_FALSE(SSSetData(button, 1, 1, "text"));
    EXPECT_EQ(SSGetData(button, 1, 1, buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(SSGetMaxRows(button), 0);
    EXPECT_FALSE(SSGetDataCnt(button, &cols, &rows));
    // The failure is CB_ERR and not 0, since 0 would be the count of an empty list.
    EXPECT_EQ(SSComboBoxSendMessage(button, 1, 1, CB_GETCOUNT, 0, 0), CB_ERR);
    EXPECT_FALSE(SSSetMaxRows(nullptr, 3));
    DestroyWindow(button);
}

} // namespace
