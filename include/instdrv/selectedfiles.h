// The selected-file list of the instrument library (instdrv.dll): the paths of the files that
// a sending transfer is to send, read back in the order they were added. One list per
// loaded library, empty at load; not locked, as every caller runs on the user-interface
// thread. The four functions are exports of the older C interface (stdcall, undecorated
// names, 8-bit texts) and need no registered client; the library's own device objects,
// drivers and transfer dialogs call them as well.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// The longest path the list holds, in characters (MAX_PATH less the terminating zero).
#define HLC_MAX_SELECTED_PATH 259

// Appends a copy of path. The read cursor moves to the new path only when the list was
// empty; a cursor that has passed the end stays there. A null path, or one longer than
// HLC_MAX_SELECTED_PATH, is refused and the list left as it was.
void WINAPI hlc_AddFileToList(LPCSTR path);

// Sets the cursor to the first path; FALSE when the list is empty.
BOOL WINAPI hlc_ResetSelectedFiles(void);

// Copies the path at the cursor with its terminating zero into buffer (maxLength + 1 bytes)
// and moves the cursor on. FALSE when the cursor has passed the end, and FALSE without moving
// the cursor when the path is longer than maxLength, so the caller can retry with more room.
BOOL WINAPI hlc_GetSelectedFile(LPSTR buffer, int maxLength);

// Empties the list.
void WINAPI hlc_ClearSelectedFiles(void);

#ifdef __cplusplus
}
#endif
