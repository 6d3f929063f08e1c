// The access-violation guard: a top-level exception filter that, while a guarded call runs,
// resumes the thread in a landing function, which restores the exception handler chain of
// the guarded call and jumps back into it.
//
// The filter runs only for an exception that no handler of the chain took: the system's own
// probes of unreadable memory, which catch their faults, never reach it.
#include "framework/faultguard.h"

#include <windows.h>

namespace {

// The place the guarded call resumes at: frame and stack of RunGuarded, as
// __builtin_setjmp keeps them (five words).
void* resumePoint[5];
// The head of the exception handler chain when the guarded body started.
EXCEPTION_REGISTRATION_RECORD* handlerChain = nullptr;
bool armed = false;
// The thread that runs the guarded body: a fault of another thread cannot land on its stack.
DWORD guardedThread = 0;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

// The thread information block: fs:[0x18] holds its own address.
NT_TIB* ThreadInformation() {
    NT_TIB* block;
    __asm__("movl %%fs:0x18, %0" : "=r"(block));
    return block;
}

// Entered in place of the faulting instruction. The handler frames registered below the
// guarded call lie in the stack being abandoned, so the chain goes back to its head at the
// start of the body before the jump.
[[noreturn]] __attribute__((noinline)) void LandAfterFault() {
    ThreadInformation()->ExceptionList = handlerChain;
    __builtin_longjmp(resumePoint, 1);
}

LONG WINAPI FaultFilter(EXCEPTION_POINTERS* pointers) {
    if (!armed || GetCurrentThreadId() != guardedThread ||
        pointers->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return previousFilter ? previousFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
    armed = false;
    CONTEXT* context = pointers->ContextRecord;
    // Below the faulting frame, 16-byte aligned, with room for the return address a call
    // would have pushed.
    DWORD stack = (context->Esp - 256) & ~DWORD(15);
    context->Esp = stack - 4;
    context->Eip = DWORD(reinterpret_cast<UINT_PTR>(&LandAfterFault));
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Kept out of line so that its frame is the one __builtin_longjmp returns to.
__attribute__((noinline)) bool RunArmed(void (*body)(void*), void* context) {
    if (__builtin_setjmp(resumePoint)) return false;
    handlerChain = ThreadInformation()->ExceptionList;
    guardedThread = GetCurrentThreadId();
    armed = true;
    body(context);
    armed = false;
    return true;
}

} // namespace

bool RunGuarded(void (*body)(void* context), void* context) {
    if (armed) {
        body(context);
        return true;
    }
    previousFilter = SetUnhandledExceptionFilter(FaultFilter);
    bool completed = RunArmed(body, context);
    armed = false;
    SetUnhandledExceptionFilter(previousFilter);
    previousFilter = nullptr;
    return completed;
}
