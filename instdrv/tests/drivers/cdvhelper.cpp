// The helper library that one test driver library imports; it lies only in a folder that the
// registry must not search (the current folder, PATH).
#include <windows.h>

extern "C" int CdvHelperValue(void) {
    return 1;
}
