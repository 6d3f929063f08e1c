// What a test driver library's entry points were given, read by the tests.
#pragma once

#include <windows.h>

#include "serialio/llc.h"

struct TestDriverCalls {
    int count;
    int lastEntry; // 1 send, 2 receive, 3 utilities
    HWND owner;
    LlcPortSettings settings;
    int capsAsked; // GetDevCaps calls while the library stayed loaded
};

typedef TestDriverCalls*(WINAPI* TestDriverRecordedProc)(void);
