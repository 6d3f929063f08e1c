// Conversions between the baud bits of port-settings words and baud texts and numbers, for
// the device objects, the port settings dialog and the drivers. The rates in rising order:
// 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, written as those digits.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

// Empties the combo box's list and adds the text of every rate in the capability word, in
// rising order; when the settings word holds exactly one baud bit, selects the first entry
// that begins with that rate's text, else selects nothing. True.
bool FillBaudCombo(HWND combo, DWORD capabilities, DWORD settings);

// Clears the baud group of settings, then sets the bit of the rate whose text equals text
// (supported or not); any other text sets the first supported rate of the order 38400, 57600,
// 115200, 19200, 9600, 4800, 2400, 1200, 300. False, with the group left clear, when the
// capability word supports no rate.
bool BaudTextToBits(DWORD& settings, DWORD capabilities, const char* text);

// Writes the highest rate whose bit is set in word to baud (baud is left alone when none is
// set); true only when exactly one baud bit is set.
bool BaudBitsToValue(DWORD word, uint32_t& baud);

// The same as text into buffer (size bytes, at least 7 for every rate).
bool BaudBitsToText(DWORD word, char* buffer, size_t size);
