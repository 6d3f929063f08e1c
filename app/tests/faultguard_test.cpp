// The access-violation guard: a fault that escapes the guarded body ends it and the call
// answers false; a fault that a handler below takes, as the system's probes of unreadable
// memory do, is none of the guard's business.
#include <windows.h>

#include <gtest/gtest.h>

#include "framework/faultguard.h"

namespace {

void WriteNowhere() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

LRESULT CALLBACK FaultingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) WriteNowhere();
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(FaultGuard, ABodyThatReturnsCompletes) {
    int steps = 0;
    auto body = [&] { ++steps; };
    EXPECT_TRUE(RunGuardedCall(body));
    EXPECT_EQ(steps, 1);
}

TEST(FaultGuard, AnAccessViolationEndsTheBodyThere) {
    int steps = 0;
    auto body = [&] {
        ++steps;
        WriteNowhere();
        ++steps;
    };
    EXPECT_FALSE(RunGuardedCall(body));
    EXPECT_EQ(steps, 1);
    // The guard is ready again for the next call.
    EXPECT_FALSE(RunGuardedCall(body));
    EXPECT_EQ(steps, 2);
    auto fine = [&] { steps = 10; };
    EXPECT_TRUE(RunGuardedCall(fine));
    EXPECT_EQ(steps, 10);
}

TEST(FaultGuard, AFaultInsideAWindowProcedureReachesTheGuard) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FaultingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FaultGuardTest";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "FaultGuardTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    bool reached = false;
    auto body = [&] {
        PostMessageA(window, WM_APP, 0, 0);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0)) {
            DispatchMessageA(&message);
            if (message.message == WM_APP) break;
        }
        reached = true;
    };
    EXPECT_FALSE(RunGuardedCall(body));
    EXPECT_FALSE(reached);
    DestroyWindow(window);
}

TEST(FaultGuard, FaultsThatAHandlerTakesAreLeftToIt) {
    bool probed = false;
    auto body = [&] { probed = IsBadReadPtr(nullptr, 4) && IsBadWritePtr(reinterpret_cast<void*>(16), 4); };
    EXPECT_TRUE(RunGuardedCall(body));
    EXPECT_TRUE(probed);
}

LONG WINAPI Marker(EXCEPTION_POINTERS*) {
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(FaultGuard, TheTopLevelFilterIsRestoredAfterwards) {
    LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(Marker);
    auto body = [] { WriteNowhere(); };
    EXPECT_FALSE(RunGuardedCall(body));
    EXPECT_EQ(SetUnhandledExceptionFilter(before), &Marker);
}

} // namespace
