// Port-settings decoding and the wide-string helpers; see portsettings.h.
#include "instdrv/portsettings.h"

#include "instdrv/deviceinterfaces.h"
#include "baudtable.h"

namespace {

// Decodes a packed port-settings word into baud rate, data bits, parity and stop bits, and
// searches and compares wide strings. ApplyPortSettingsWord stores the word only after
// DecodePortSettingsWord has accepted it, so a refused word changes neither the stored word nor
// the settings.
wchar_t FoldAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

} // namespace

bool DecodePortSettingsWord(DWORD word, LlcPortSettings& settings) {
    // Exactly one bit per group is required before anything is written; the fallbacks below, such
    // as 8 data bits or parity 3, rely on it.
    if (BitsIn(word, PSW_BAUD_GROUP) != 1 || BitsIn(word, PSW_DATA_GROUP) != 1 ||
        BitsIn(word, PSW_PARITY_GROUP) != 1 || BitsIn(word, PSW_STOP_GROUP) != 1)
        return false;
    for (const BaudRate& rate : kBaudRates)
        if (word & rate.bit) settings.baud = rate.rate;
    settings.dataBits = (word & PSW_DATA_SEVEN) ? 7 : 8;
    settings.parity = (word & PSW_PARITY_EVEN) ? 1 : (word & PSW_PARITY_ODD) ? 2 : 3;
    settings.stopBits = (word & PSW_STOP_ONE) ? 1 : 2;
    return true;
}

HRESULT ApplyPortSettingsWord(DWORD word, DWORD& storedWord, LlcPortSettings& settings) {
    if (!DecodePortSettingsWord(word, settings)) return E_FAIL;
    storedWord = word;
    return S_OK;
}

int WStrCompareNoCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        const wchar_t x = FoldAscii(*a), y = FoldAscii(*b);
        if (x != y) return x < y ? 1 : -1;
        if (x == 0) return 0;
    }
}

wchar_t* WStrFindChar(const wchar_t* s, wchar_t c) {
    if (!s) return nullptr;
    for (;; ++s) {
        // The match is tested before the end, so a search for 0 finds the terminator, whereas
        // WStrFindLastChar returns null for 0.
        if (*s == c) return const_cast<wchar_t*>(s);
        if (*s == 0) return nullptr;
    }
}

wchar_t* WStrFindLastChar(const wchar_t* s, wchar_t c) {
    if (!s || c == 0) return nullptr;
    const wchar_t* last = nullptr;
    for (; *s; ++s)
        if (*s == c) last = s;
    return const_cast<wchar_t*>(last);
}
