// The library's error state and its messages. Compiles run on one thread at a time, so the
// state needs no lock.
#include "errors.h"
#include "baselib/modulestring.h"
#include "module.h"

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>

namespace calcexpr {
namespace {

long g_errorCode = EXP_OK;
ExpErrorFunc g_errorFunction = nullptr;
std::string g_keptMessage; // the type mismatch text of the current compile

void Report(const std::string& message) {
    if (g_errorFunction) g_errorFunction(message.c_str());
}

} // namespace

long ErrorCode() {
    return g_errorCode;
}

void ClearError() {
    g_errorCode = EXP_OK;
    g_keptMessage.clear();
}

bool RaiseError(long code) {
    if (g_errorCode != EXP_OK) return false;
    g_errorCode = code;
    return true;
}

void RaiseReported(long code, MessageId message, const char* name) {
    if (!RaiseError(code)) return;
    std::string text = LoadMessage(message);
    if (name) text += " \"" + std::string(name) + "\"";
    Report(text);
}

void RaiseTypeMismatch(const std::string& text) {
    if (RaiseError(EXP_TYPE_MISMATCH)) g_keptMessage = text;
}

void ReportKeptMessage() {
    Report(g_keptMessage);
}

ExpErrorFunc SetErrorFunction(ExpErrorFunc function) {
    g_errorFunction = function;
    return function;
}

std::string LoadMessage(MessageId id) {
    return baselib::LoadModuleString(ModuleHandle(), id);
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) vsnprintf(&text[0], length + 1, format, again);
    va_end(again);
    return text;
}

} // namespace calcexpr
