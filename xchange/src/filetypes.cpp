// The converters' file-type lists.
#include "filetypes.h"

#include "texts.h"

#include "baselib/sharedheap.h"

#include <string.h>

namespace xchange {

// Makes and frees the lists whose entries own their texts: SharedCopy allocates each text with
// _malloc, NewFileTypeList builds a one-entry list from it, and FreeFileTypeList gives the texts
// back with _free before it destroys the list.
char* SharedCopy(const char* text) {
    if (!text) return nullptr;
    size_t length = strlen(text);
    char* copy = static_cast<char*>(_malloc(static_cast<uint32_t>(length + 1)));
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

VLinkList* NewFileTypeList(unsigned descriptionId, uint32_t kind) {
    VLinkList* list = XebCreateLinkList(sizeof(FileTypeEntry), kFileTypeListGrowth);
    if (!list) return nullptr;
    FileTypeEntry entry = {nullptr, nullptr, SharedCopy(OwnText(descriptionId).c_str()), kind};
    // A missing description counts as a failure too, so the caller gets either a complete entry or
    // no list at all.
    if (!entry.description || !list->AddTail(&entry)) {
        _free(entry.description);
        list->Destroy();
        return nullptr;
    }
    return list;
}

void FreeFileTypeList(VLinkList* list) {
    if (!list) return;
    // The texts go first, because the entries that point to them are reached through the nodes,
    // which must last until Destroy.
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        FileTypeEntry* entry = static_cast<FileTypeEntry*>(XebNodeElement(node));
        _free(entry->folder);
        _free(entry->extension);
        _free(entry->description);
    }
    list->Destroy();
}

} // namespace xchange
