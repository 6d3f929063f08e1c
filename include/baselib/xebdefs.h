// Declarations shared by every interface of the run-time library (baselib.dll): the
// import/export marker of its C functions and the fixed-width integer types.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define XEB_EXTERN_C extern "C"
#else
#define XEB_EXTERN_C
#endif

// baselib.dll's exports are listed in baselib.def; other modules import them.
#ifdef BASELIB_BUILD
#define XEBAPI XEB_EXTERN_C
#else
#define XEBAPI XEB_EXTERN_C __declspec(dllimport)
#endif
