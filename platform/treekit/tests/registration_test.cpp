// The kit's exports: client registrations counted per instance, the window class available
// while the kit is loaded, and the window procedure called directly answering as a message.
#include "treefixture.h"

namespace {

// Two plain tests call the exports with nothing set up beforehand, while the two window procedure
// tests start from the host and control that TreeTest makes. Registrations are followed by the
// answers of an interleaved series of calls for two handles. The window procedure is entered
// directly, and its effects are read back by ordinary messages. The last test has the parent
// destroy the control while a click is still being handled.
TEST(Registration, IsCountedPerInstance) {
    HINSTANCE first = reinterpret_cast<HINSTANCE>(0x10000000),
              second = reinterpret_cast<HINSTANCE>(0x20000000);
    EXPECT_FALSE(SftTree_UnregisterApp2(first)) << "never registered";
    EXPECT_FALSE(SftTree_RegisterApp2(nullptr));
    EXPECT_TRUE(SftTree_RegisterApp2(first));
    EXPECT_TRUE(SftTree_RegisterApp2(first));
    EXPECT_TRUE(SftTree_RegisterApp2(second));
    EXPECT_TRUE(SftTree_UnregisterApp2(first));
    EXPECT_TRUE(SftTree_UnregisterApp2(second));
    EXPECT_FALSE(SftTree_UnregisterApp2(second)) << "second's only registration is gone";
    EXPECT_TRUE(SftTree_UnregisterApp2(first)) << "first had two";
    EXPECT_FALSE(SftTree_UnregisterApp2(first));
}

TEST(Registration, TheClassExistsWithoutAnyClient) {
    WNDCLASSA info = {};
    // No registration call precedes this lookup, so the class has to come from loading the kit
    // alone.
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), TREEKIT_CLASS_NAME, &info)) << "a global class";
    EXPECT_TRUE(info.style & CS_DBLCLKS);
    EXPECT_GE(info.cbWndExtra, static_cast<int>(sizeof(void*)));
    HWND tree = CreateWindowExA(0, TREEKIT_CLASS_NAME, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tree, nullptr);
    // A new control answers one column before any TKM_DEFINECOLUMNS.
    EXPECT_EQ(SendMessageA(tree, TKM_COLUMNCOUNT, 0, 0), 1);
    DestroyWindow(tree);
}

using WindowProcedureTest = TreeTest;

TEST_F(WindowProcedureTest, CalledDirectlyItAnswersAsAMessage) {
    EXPECT_EQ(SftTree_WndProc(tree_, TKM_ADDROW, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(SftTree_WndProc(tree_, TKM_ADDROW, 0, reinterpret_cast<LPARAM>("second")), 1);
    EXPECT_EQ(Send(TKM_ROWCOUNT), 2);
    EXPECT_EQ(SftTree_WndProc(tree_, TKM_ROWCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(1), "second");
}

TEST_F(WindowProcedureTest, ParentMayDestroyTheControlInANotification) {
    Add("only");
    // A parent that destroys the control on its first notification: the click must end quietly.
    struct Killer {
        static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            // A control's WM_COMMAND carries its window handle in lParam; menu and accelerator
            // commands carry zero there and are passed over.
            if (message == WM_COMMAND && lParam) DestroyWindow(reinterpret_cast<HWND>(lParam));
            return DefWindowProcA(window, message, wParam, lParam);
        }
    };
    SetWindowLongPtrA(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Killer::Proc));
    RECT cell = CellRect(0, 0);
    HWND tree = tree_;
    // The click is sent, not posted, so the control is already gone when this returns; the cell
    // rectangle had to be read before it.
    Click(WM_LBUTTONDOWN, POINT{cell.left + 5, cell.top + 3}, MK_LBUTTON);
    EXPECT_FALSE(IsWindow(tree));
    tree_ = nullptr;
}

} // namespace
