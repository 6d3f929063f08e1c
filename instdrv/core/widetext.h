// Text between the 8-bit world of the Win32 A functions and the OLE wide strings of the
// device and file objects, in the system's code page.
#pragma once

#include <windows.h>

#include <string>

// The 8-bit text of a wide string (null: empty); a character the code page lacks becomes "?".
std::string NarrowText(const wchar_t* text);
// True with narrow set when every character of the text is 8-bit in the code page.
bool NarrowTextExactly(const wchar_t* text, std::string& narrow);
std::wstring WideText(const std::string& text);
// The 8-bit text of at most most characters of a wide string (null: empty).
std::string NarrowTextCut(const wchar_t* text, size_t most);
// A copy of the text as a new BSTR in out: E_INVALIDARG without out, E_FAIL (out null) while
// the text is absent, E_OUTOFMEMORY when no string can be had.
HRESULT CopyToBstr(const std::wstring& text, BSTR* out, bool present = true);
