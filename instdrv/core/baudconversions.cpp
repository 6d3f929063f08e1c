// The baud conversions; see baudconversions.h.
#include "instdrv/baudconversions.h"

#include "instdrv/deviceinterfaces.h"
#include "baudtable.h"

#include <stdio.h>
#include <string.h>

// Converts between baud bits, rate numbers and rate texts, with kBaudRates as the one table behind
// each direction. The combo box offers the rates in the capabilities and preselects the one in the
// settings. Reading a word back succeeds only when exactly one baud bit is set.
bool FillBaudCombo(HWND combo, DWORD capabilities, DWORD settings) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const BaudRate& rate : kBaudRates)
        if (capabilities & rate.bit) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(rate.text));
    char text[8];
    if (BaudBitsToText(settings, text, sizeof text))
        SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), LPARAM(text));
    else
        SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
    return true;
}

bool BaudTextToBits(DWORD& settings, DWORD capabilities, const char* text) {
    settings &= ~DWORD(PSW_BAUD_GROUP);
    for (const BaudRate& rate : kBaudRates) {
        if (text && strcmp(text, rate.text) == 0) {
            settings |= rate.bit;
            return true;
        }
    }
    // Reached when the text is null or matches no rate: the first of these that the capabilities
    // hold is taken. A device with 4800 and 9600 gets 9600, which stands earlier in the list.
    static const DWORD kFallback[] = {PSW_BAUD_38400, PSW_BAUD_57600, PSW_BAUD_115200,
                                      PSW_BAUD_19200, PSW_BAUD_9600,  PSW_BAUD_4800,
                                      PSW_BAUD_2400,  PSW_BAUD_1200,  PSW_BAUD_300};
    for (DWORD bit : kFallback) {
        if (capabilities & bit) {
            settings |= bit;
            return true;
        }
    }
    return false;
}

bool BaudBitsToValue(DWORD word, uint32_t& baud) {
    for (const BaudRate& rate : kBaudRates)
        if (word & rate.bit) baud = rate.rate;
    // With several bits set, baud holds the highest of their rates although the answer is false;
    // with none it keeps the caller's value.
    return BitsIn(word, PSW_BAUD_GROUP) == 1;
}

bool BaudBitsToText(DWORD word, char* buffer, size_t size) {
    for (const BaudRate& rate : kBaudRates)
        if ((word & rate.bit) && buffer && size) snprintf(buffer, size, "%s", rate.text);
    return BitsIn(word, PSW_BAUD_GROUP) == 1;
}
