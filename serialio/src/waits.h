// The clock and the message pumping of every wait in the serial port library.
//
// Waits poll the millisecond tick count: an operation is attempted, and between attempts the
// caller's idle procedure runs or the thread's messages are dispatched, and then the clock
// pauses. Every round pauses, however many messages came, so that a clock that moves only in
// its pauses (a test's) still reaches the end of every wait. Elapsed times are taken as
// unsigned differences, so a wait is right across the wrap of the tick count. Tests replace
// the clock (and the pause between attempts) through SetWaitHooks.
#pragma once

#include <windows.h>
#include <stdint.h>

namespace serialio {

struct WaitHooks {
    DWORD (*tickCount)(); // milliseconds
    void (*pause)();      // yields between two attempts
};

// Null restores the system clock and a pause of at most 1 ms that ends at once while a message
// waits.
void SetWaitHooks(const WaitHooks* hooks);

DWORD TickCount();
void PauseBetweenAttempts();

// Milliseconds since start.
inline DWORD Elapsed(DWORD start) {
    return TickCount() - start;
}

// Removes, translates and dispatches one pending message of the calling thread; false when
// none was there. A quit message stays in the queue for the program's own message loop.
bool DispatchOneMessage();

// Dispatches every pending message; answers how many ran.
int DispatchAllMessages();

} // namespace serialio
