// Device file names of the card readers: seven characters padded with '*' and a type letter.
#include "cardbase.h"

#include <ctype.h>
#include <string.h>

namespace {

// Lower case is not accepted, so callers pass the character through Upper first.
bool Allowed(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '-' || c == '&';
}

char Upper(char c) {
    // The cast keeps characters above 0x7F from reaching toupper as negative values.
    return char(toupper(uint8_t(c)));
}

} // namespace

// Builds the fixed eight-character name: "ab c" with 'A' becomes "AB.C***A". Longer names are cut
// at seven, and null gives seven stars. The result stays valid until the next call with the same
// letter.
const char* CardBase::MakeDeviceName(const char* pcName, char typeLetter) {
    // One buffer per type letter, so names of different types can be held at once.
    static char names[256][9];
    char* name = names[uint8_t(typeLetter)];
    size_t i = 0;
    for (; i < 7 && pcName && pcName[i]; ++i) {
        char c = Upper(pcName[i]);
        bool bad = (c > 'Z' && c != '_') || (c >= 0x3A && c <= 0x40) ||
                   (c < '0' && c != '-' && c != '&' && c != '.');
        name[i] = bad ? '.' : c;
    }
    for (; i < 7; ++i)
        name[i] = '*';
    name[7] = typeLetter;
    name[8] = 0;
    return name;
}

char CardBase::SplitDeviceName(char* deviceName) {
    // Read first, because a full seven-character name has its terminator written over this letter.
    // "AB*****Z" leaves "AB" and returns 'Z'.
    char type = deviceName[7];
    const char* star = static_cast<const char*>(memchr(deviceName, '*', 7));
    deviceName[star ? star - deviceName : 7] = 0;
    return type;
}

char CardBase::TypeLetter(int fileType) {
    switch (fileType) {
    case 15:
        return 'A';
    case 17:
        return 'Z';
    case 19:
        return 'Y';
    default:
        return 'P';
    }
}

bool IsValidDeviceName(const char* text) {
    size_t length = text ? strlen(text) : 0;
    // An overlong name is refused here, while MakeDeviceName and SanitizeDeviceName would cut it.
    if (length < 1 || length > 7) return false;
    for (size_t i = 0; i < length; ++i)
        if (!Allowed(Upper(text[i]))) return false;
    return true;
}

void SanitizeDeviceName(char* text) {
    if (!text) return;
    size_t i = 0;
    // Works in place and does not lengthen the text, so the caller's buffer is large enough.
    for (; i < 7 && text[i]; ++i) {
        char c = Upper(text[i]);
        text[i] = Allowed(c) ? c : '.';
    }
    text[i] = 0;
}
