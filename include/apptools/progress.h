// VProgress: how a long operation reports its progress to the main program, which shows the
// text in the main frame's status bar with a gauge, keeps the program's windows inert while
// the operation runs on the window thread, and lets the user cancel with Esc.
//
// One of the interfaces shared through the utility library's headers: plug-ins (the reducer,
// the converters, the field book editor, the reduced point view) call it through this
// interface; the main program's progress object implements it.
#pragma once

#include <stdint.h>

class VString;

// Slot order is part of the interface.
class VProgress {
public:
    // Shows text (none: an empty text) and percent (0-100; only the low 16 bits are read).
    // Consumes the caller's reference to text on every path: a caller that keeps the text
    // adds a reference first. True when the user asked to cancel the operation; once true,
    // every later call of the same progress object answers true.
    virtual bool Progress(VString* text, uint16_t percent) = 0;
};
