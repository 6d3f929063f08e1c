// The assertion box: a failed internal check shown to the user, who may stop the program,
// retry the check or go on.
#include "baselib/sharedheap.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <string>
#include <unistd.h>

namespace {

const int kMaxMessage = 500;

std::string FormatMessageText(const char* format, va_list args) {
    if (!format) return std::string();
    char message[kMaxMessage + 1];
    vsnprintf(message, sizeof message, format, args);
    return std::string(message) + "\n\n";
}

// Ends the program at once, as the C library's abort does.
[[noreturn]] void EndProgramAtOnce() {
    fputs("Abnormal program termination\n", stderr);
    fflush(stderr);
    _exit(3);
}

} // namespace

XEBAPI int32_t _XebAssert(const char* file, uint32_t line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatMessageText(format, args);
    va_end(args);

    text += "File: ";
    text += file ? file : "";
    text += "\nLine " + std::to_string(line);

    int answer = MessageBoxA(nullptr, text.c_str(), "PROGRAM FAILURE",
                             MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SYSTEMMODAL);
    if (answer == IDABORT) EndProgramAtOnce();
    return answer == IDRETRY ? 1 : 0;
}
