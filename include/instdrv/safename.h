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
// or a reserved device name gets a leading "_". Reserved are Windows' device names, in any
// case, with or without an extension and blanks before it: CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0 to COM9 and LPT0 to LPT9, and COM and LPT followed by a superscript one, two
// or three (the characters of the program's code page that are U+00B9, U+00B2 and U+00B3).
std::string SafePcName(const char* instrumentName);

// folder, a backslash unless folder ends with one, and the safe name: true with the path in
// path; false, with path empty, when the result would be longer than kSafePcPathMax or the
// folder is empty.
bool SafePcPath(const std::string& folder, const char* instrumentName, std::string& path);

// Whether two PC paths name one file as the file system compares names: without regard to
// case (each character upper-cased as Windows does, in the program's code page), nothing else
// folded.
bool SamePcPath(const std::string& first, const std::string& second);

// The path with "(number)" put before the extension of its last part ("JOB1" gives "JOB1(2)",
// "A.ZKC" "A(2).ZKC"): true, or false with path empty when the result would be longer than
// kSafePcPathMax.
bool NumberedPcPath(const std::string& original, int number, std::string& path);
