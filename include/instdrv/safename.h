// PC names for files that come from an instrument. An instrument's file name is outside input:
// it may hold path separators, a drive, "..", characters Windows refuses or a reserved device
// name. Every PC path the library makes from such a name goes through SafePcPath, so the file
// lands directly in the folder meant for it or is refused.
#pragma once

#include <stddef.h>

#include <string>

// The longest PC path made, in characters (MAX_PATH less the terminating zero).
const size_t kSafePcPathMax = 259;

// The instrument name made safe as the last part of a PC path: each of < > : " / \ | ? * and
// every control character becomes "_"; blanks and full stops at the end go; an empty result
// or a reserved device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case,
// with or without an extension) gets a leading "_".
std::string SafePcName(const char* instrumentName);

// folder, a backslash unless folder ends with one, and the safe name: true with the path in
// path; false, with path empty, when the result would be longer than kSafePcPathMax or the
// folder is empty.
bool SafePcPath(const std::string& folder, const char* instrumentName, std::string& path);
