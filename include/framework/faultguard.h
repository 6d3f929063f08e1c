// The guard against an access violation that escapes the program's code: no handler below
// takes it, so without the guard the process would end at once and lose the orderly
// shut-down (the open project's views and objects written back, the settings saved).
//
// A guarded call runs its body; when an access violation reaches the top-level filter while
// the body runs, the stack is cut back to the guarded call and it answers false. What the
// body had on the stack below the guarded call is abandoned without its destructors; objects
// that live above it (the application object) stay and can still be shut down.
//
// The guard's state is the module's own: every module that links the framework (the program,
// the instrument library) guards its calls apart, so a module's guarded call also arms inside
// another module's guarded call.
#pragma once

// Runs body(context); true when it returned, false when an access violation cut it short.
// Guarded calls do not nest: a call made while another is running runs its body unguarded.
bool RunGuarded(void (*body)(void* context), void* context);

// Runs a callable under the guard.
template <class Callable>
bool RunGuardedCall(Callable& callable) {
    return RunGuarded([](void* context) { (*static_cast<Callable*>(context))(); }, &callable);
}
