// The program entry of a program built on the library: hands over to OwlMain, which the
// program defines. A program links it in through the winlib_main object library.
#include "winlib/application.h"

#include <stdlib.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return OwlMain(__argc, __argv);
}
