// The INI entry helpers; see inientries.h.
#include "instdrv/inientries.h"

#include "objserver/vstring.h"

// Writes and reads single string entries of an INI section, updating an existing key instead of
// adding a duplicate.
void IniCreateEntry(HINISECTION section, const char* key, const char* text) {
    if (!section) return;
    if (HINIENTRY entry = ini_FindEntry(section, key))
        ini_SetEntryString(entry, text);
    else
        ini_CreateEntryString(section, key, text);
}

// Uses up the caller's reference to text, even when section is null.
void IniWriteEntry(HINISECTION section, const char* key, VString* text) {
    IniCreateEntry(section, key, text ? text->GetText() : "");
    if (text) text->Release();
}

// out must hold 256 characters; a missing entry leaves it empty.
void IniReadString(HINISECTION section, const char* key, char* out) {
    out[0] = '\0';
    HINIENTRY entry = section ? ini_FindEntry(section, key) : nullptr;
    if (entry) ini_GetEntryString(entry, out, 256);
}
