/*
 * Copies the text and lowers the copy in place with CharLowerBuffA.
 */
#include "lowercase.h"

#include <windows.h>

std::string XebLowerCase(const char* text) {
    std::string lowered(text);
    if (!lowered.empty()) CharLowerBuffA(&lowered[0], static_cast<DWORD>(lowered.size()));
    return lowered;
}
