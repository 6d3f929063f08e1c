// The file types of the text-format converters: one entry per definition of the definitions
// folder ("*.tdf") that suits the converter, described "%s (*.%s) |*.%s|" by the definition's
// name and the extension of its data files.
#pragma once

#include "xchange/xchange.h"

namespace xchange {

// The list for the converter of that class id (0x4505 import, 0x4506 raw-data export,
// 0x4507 reduced-coordinate export); arguments begins with a pointer to the folder's path.
// Entries go to the front, so the list runs in the reverse order of the directory search;
// the current directory is the same afterwards. A file that is not a definition is reported
// over the owner window and left out. The caller frees the list with FreeFileTypeList.
VLinkList* ListDefinitionFiles(void* arguments, uint32_t kind, HWND owner);

} // namespace xchange
