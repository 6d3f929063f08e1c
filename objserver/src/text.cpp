// Text helpers of the object server.
#include "text.h"
#include "baselib/modulestring.h"
#include "baselib/asciicase.h"

#include <new>
#include <string.h>

namespace objsvr {

// The null test stands on its own because a probe with most 0 inspects nothing and would let a
// null pointer through.
bool ReadableText(const char* text, UINT_PTR most) {
    return text != nullptr && !IsBadStringPtrA(text, most);
}

char* CopyText(const char* text) {
    if (!text) text = "";
    size_t length = strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    // The extra byte carries the terminator, so "abc" copies 4 bytes.
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    return baselib::AsciiEqualNoCase(a, b);
}

bool EqualsSystemIgnoringCase(const char* a, const char* b) {
    // lstrcmpiA follows the user's locale, so its result may differ between machines; names that
    // must match everywhere go through EqualsIgnoringCase.
    return lstrcmpiA(a, b) == 0;
}

bool NameMatches(const char* name, const char* text, bool ignoreCase) {
    return ignoreCase ? EqualsIgnoringCase(name, text) : strcmp(name, text) == 0;
}

bool DisplayTextMatches(const char* display, const char* text, bool ignoreCase) {
    return ignoreCase ? EqualsSystemIgnoringCase(display, text) : strcmp(display, text) == 0;
}

char* LoadOwnedString(HMODULE module, uint32_t id) {
    char buffer[kLabelBufferSize];
    baselib::LoadModuleString(module, id, buffer, kLabelBufferSize);
    // The buffer ends with this call, so the caller gets a heap copy, or null when CopyText finds
    // no memory.
    return CopyText(buffer);
}

} // namespace objsvr
