// Lower-case forms of texts in the ANSI code page, the way the file system compares names:
// wildcards and the names matched against them are lowered alike.
#pragma once

#include <string>

std::string XebLowerCase(const char* text);
