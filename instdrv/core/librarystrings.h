// Texts of the instrument library's string table, loaded from the module that holds this code
// (instdrv.dll, or a test program that links the library's code and resources).
#pragma once

#include <windows.h>

#include <string>

HMODULE InstrumentLibraryModule();
// The string; empty when the table has none of that id.
std::string LibraryString(UINT id);
