// The baud group of the port-settings word: bit, rate and text of each rate, rising.
#pragma once

#include <windows.h>
#include <stdint.h>

struct BaudRate {
    DWORD bit;
    uint32_t rate;
    const char* text;
};

const BaudRate kBaudRates[] = {
    {0x00001, 300, "300"},     {0x00002, 1200, "1200"},   {0x00004, 2400, "2400"},
    {0x00008, 4800, "4800"},   {0x00010, 9600, "9600"},   {0x00020, 19200, "19200"},
    {0x00040, 38400, "38400"}, {0x10000, 57600, "57600"}, {0x20000, 115200, "115200"},
};

// Number of bits set in word within mask.
inline int BitsIn(DWORD word, DWORD mask) {
    int count = 0;
    for (DWORD bits = word & mask; bits; bits &= bits - 1)
        ++count;
    return count;
}
