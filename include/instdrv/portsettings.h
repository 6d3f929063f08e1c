// The port-settings word decoded into a device's serial port record, and the wide-string
// helpers that the device and file objects share.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "serialio/llc.h"

// True when the word has exactly one bit in each of the baud, parity, stop-bit and data-bit
// groups; then settings gets the baud rate, data bits (7, 8), parity code (1 even, 2 odd,
// 3 none) and stop bits (1, 2). Otherwise settings is left as it was. The COM number and any
// bit outside the groups are not touched or looked at.
bool DecodePortSettingsWord(DWORD word, LlcPortSettings& settings);

// SetPortSettings of a device: S_OK with the word stored and decoded into settings, or
// E_FAIL with both left as they were.
HRESULT ApplyPortSettingsWord(DWORD word, DWORD& storedWord, LlcPortSettings& settings);

// Compares after mapping A-Z to a-z only: 0 equal, 1 when a sorts first (at the first
// difference a's character is smaller, or a ends first), -1 when a sorts after b. The sign is
// the reverse of the usual three-way comparison, as the callers expect.
int WStrCompareNoCase(const wchar_t* a, const wchar_t* b);
// Null for a null s; the first position of c (the terminating zero for c 0), or null.
wchar_t* WStrFindChar(const wchar_t* s, wchar_t c);
// Null for a null s; the last position of c, or null when it does not occur or c is 0.
wchar_t* WStrFindLastChar(const wchar_t* s, wchar_t c);
