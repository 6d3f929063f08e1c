// Compiled into every test program: an unhandled exception (an access violation, say) prints
// its code and address to the error output and ends the program at once with the exception
// code as its exit code, so the test run logs the failure with the test's last output instead
// of waiting for a debugger.
#include <windows.h>

#include <stdio.h>

namespace {

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    // What the test printed so far comes first.
    fflush(stdout);
    char text[160];
    int length =
        snprintf(text, sizeof text, "unhandled exception 0x%08lX at address %p: the test program ends\n",
                 static_cast<unsigned long>(record->ExceptionCode), record->ExceptionAddress);
    DWORD written = 0;
    if (length > 0)
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

const LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = SetUnhandledExceptionFilter(ReportUnhandledException);

} // namespace
