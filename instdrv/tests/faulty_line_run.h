// The seeded faulty line of the link tests: a run of the test program with INSTDRV_FAULTY_LINE
// set to "drop,garble,delay" (percent of the instrument's bytes dropped and garbled, and the
// longest extra delay of a byte in ms) puts those faults on every instrument of the fixtures
// that ask for it, from the instrument's own seed, so that every link test runs once more over
// a faulty line and a failure replays. Without the variable the line is clean.
#pragma once

#include "scripted_instrument.h"

#include <stdio.h>
#include <stdlib.h>

namespace instdrv_test {

// Whether the run is over the faulty line.
inline bool FaultyLineRun() {
    const char* faults = getenv("INSTDRV_FAULTY_LINE");
    return faults && *faults;
}

inline void UseFaultyLineOfTheRun(ScriptedInstrument& instrument) {
    const char* faults = getenv("INSTDRV_FAULTY_LINE");
    int drop = 0, garble = 0;
    unsigned long delay = 0;
    if (faults && sscanf(faults, "%d,%d,%lu", &drop, &garble, &delay) == 3)
        instrument.SetFaults(drop, garble, DWORD(delay));
}

} // namespace instdrv_test
