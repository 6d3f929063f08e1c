// The wait clock and message pumping shared by the device and port layers.
#include "waits.h"

namespace serialio {
namespace {

DWORD SystemTickCount() {
    return GetTickCount();
}

void SystemPause() {
    // At once while any message waits, so a wait never delays the program's windows.
    MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

const WaitHooks kSystemHooks = {SystemTickCount, SystemPause};
WaitHooks currentHooks = kSystemHooks;

} // namespace

void SetWaitHooks(const WaitHooks* hooks) {
    currentHooks = hooks ? *hooks : kSystemHooks;
}

DWORD TickCount() {
    return currentHooks.tickCount();
}

void PauseBetweenAttempts() {
    currentHooks.pause();
}

bool DispatchOneMessage() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) return false;
    if (message.message == WM_QUIT) return false;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    if (message.message == WM_QUIT) {
        // Another message came first in the peek above; hand the quit back to the program.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

int DispatchAllMessages() {
    // A window that keeps posting to itself (or never validates its paint) must not hold a
    // wait here for ever: past this many, the rest waits for the next round.
    const int kMostPerRound = 1000;
    int count = 0;
    while (count < kMostPerRound && DispatchOneMessage())
        ++count;
    return count;
}

} // namespace serialio
