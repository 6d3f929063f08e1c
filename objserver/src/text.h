// Text helpers of the object server: readability of caller texts, owned copies, the two
// case-insensitive comparisons of the system, and loading strings from a module's table.
#pragma once

#include <windows.h>

#include <stdint.h>

namespace objsvr {

// A text that can be read up to its terminator, or up to `most` characters when it is longer.
bool ReadableText(const char* text, UINT_PTR most = UINT_MAX);

// A copy on the shared heap (delete[]); none when memory runs out. A null text copies as "".
char* CopyText(const char* text);

// Equal when every character raised to upper case (a-z only) matches: internal names.
bool EqualsIgnoringCase(const char* a, const char* b);
// The system's case-insensitive comparison: display labels and descriptions.
bool EqualsSystemIgnoringCase(const char* a, const char* b);

// The comparisons of the exported lookups: internal names without regard to case as above,
// display texts with the system's comparison, either exactly when ignoreCase is false.
bool NameMatches(const char* name, const char* text, bool ignoreCase);
bool DisplayTextMatches(const char* display, const char* text, bool ignoreCase);

// Size of the buffer that labels, descriptions and value texts are loaded into.
constexpr int kLabelBufferSize = 1024;

// String id of a module's string table as an owned copy ("" when the id is missing).
char* LoadOwnedString(HMODULE module, uint32_t id);

} // namespace objsvr
