// 8-bit and wide text; see widetext.h.
#include "widetext.h"

#include <windows.h>

#include <vector>

// Asks for the length first and converts second. With -1 as the input length the count includes
// the NUL, so "AB" measures 3 and the string is cut back to 2; a length of 1 or less means no
// text.
std::string NarrowText(const wchar_t* text) {
    if (!text || !*text) return std::string();
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(size_t(length - 1));
    return narrow;
}

bool NarrowTextExactly(const wchar_t* text, std::string& narrow) {
    narrow.clear();
    if (!text || !*text) return true;
    BOOL defaulted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a look-alike letter would be put in for a missing one and the
    // defaulted flag would stay FALSE.
    const int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &defaulted);
    if (length <= 0 || defaulted) return false;
    narrow.assign(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, &narrow[0], length, nullptr, &defaulted);
    narrow.resize(size_t(length - 1));
    return !defaulted;
}

std::wstring WideText(const std::string& text) {
    if (text.empty()) return std::wstring();
    // The length is given explicitly, so no NUL is counted and nothing has to be cut off
    // afterwards.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), int(text.size()), &wide[0], length);
    return wide;
}

std::string NarrowTextCut(const wchar_t* text, size_t most) {
    // One byte more than the conversion may write, so a NUL still ends the text when all most
    // bytes are filled.
    std::vector<char> buffer(most + 1, '\0');
    if (text) WideCharToMultiByte(CP_ACP, 0, text, -1, buffer.data(), int(most), nullptr, nullptr);
    buffer[most] = '\0';
    return buffer.data();
}

HRESULT CopyToBstr(const std::wstring& text, BSTR* out, bool present) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!present) return E_FAIL;
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    // Empty text still gets an allocated BSTR, so null here means only that memory ran out.
    return *out ? S_OK : E_OUTOFMEMORY;
}
