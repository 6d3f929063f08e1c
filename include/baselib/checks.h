// Internal checks: conditions the code relies on, tested where the code states them. A check
// that fails shows the assertion box (_XebAssert, "PROGRAM FAILURE") with the condition, the
// file and the line; Abort ends the program, Retry and Ignore go on past the check (the code
// after it handles the case as well as it can).
//
//   XEB_ALWAYS(entry->users >= 0);      // a condition that always holds
//   XEB_NEVER(cache->Find(id, false));  // a condition that never holds
//
// The checks are compiled in when TESSARUN_CHECKS is 1: the build sets it for every build type
// but Release and MinSizeRel, so the tests' build (RelWithDebInfo by default) has them on. In a
// release build a check costs nothing: its condition is compiled (it keeps naming real things)
// but never evaluated.
#pragma once

#include "baselib/sharedheap.h"

#if defined(TESSARUN_CHECKS) && TESSARUN_CHECKS
#define XEB_ALWAYS(condition)                                                                                \
    ((condition) ? (void)0 : (void)_XebAssert(__FILE__, __LINE__, "Check failed: %s", #condition))
#define XEB_NEVER(condition)                                                                                 \
    ((condition) ? (void)_XebAssert(__FILE__, __LINE__, "Check failed: never %s", #condition) : (void)0)
#else
#define XEB_ALWAYS(condition) ((void)sizeof(!(condition)))
#define XEB_NEVER(condition) ((void)sizeof(!(condition)))
#endif
