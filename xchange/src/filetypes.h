// The file-type lists of the converters: run-time library lists of FileTypeEntry whose texts
// come from the shared heap, so that the main program may copy and free them as its own.
#pragma once

#include "xchange/xchange.h"

namespace xchange {

// A list of one entry: no folder, no extension, the description from the string table, kind.
VLinkList* NewFileTypeList(unsigned descriptionId, uint32_t kind);
// Frees every entry's texts (the folder, the extension and the description) and the list;
// none is ignored.
void FreeFileTypeList(VLinkList* list);
// A copy of the text on the shared heap; none for none.
char* SharedCopy(const char* text);

} // namespace xchange
