// The program entry of a program built on the library: hands over to OwlMain, which the
// program defines. Only a program that has no entry of its own links this in.
#include "winlib/application.h"

#include <stdlib.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return OwlMain(__argc, __argv);
}
