// Entries of hierarchical INI sections (nestcfg.h) as the instrument library and the text
// format definitions write and read them: one source, inientries.cpp, built into both.
#pragma once

#include "nestcfg/nestcfg.h"

class VString;

// Creates the entry, or gives the existing one the new text.
void IniCreateEntry(HINISECTION section, const char* key, const char* text);
// The same with the text of an object-server string, which is released afterwards (the
// caller's reference passes to the call; a null string writes the empty text).
void IniWriteEntry(HINISECTION section, const char* key, VString* text);
// The entry's text, at most 255 characters, into out (256 bytes); empty when it is missing.
void IniReadString(HINISECTION section, const char* key, char* out);
