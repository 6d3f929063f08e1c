// The selected-file list: a singly linked list of paths with a read cursor (the node that the
// next read hands out; null once it has passed the last node).
#include "instdrv/selectedfiles.h"

#include <new>
#include <string.h>

namespace {

struct SelectedFile {
    SelectedFile* next;
    char path[HLC_MAX_SELECTED_PATH + 1];
};

SelectedFile* first = nullptr;
SelectedFile* cursor = nullptr;

} // namespace

void WINAPI hlc_AddFileToList(LPCSTR path) {
    if (!path || strlen(path) > HLC_MAX_SELECTED_PATH) return;
    SelectedFile* node = new (std::nothrow) SelectedFile;
    if (!node) return;
    node->next = nullptr;
    strcpy(node->path, path);
    if (!first) {
        first = cursor = node;
        return;
    }
    SelectedFile* last = first;
    while (last->next)
        last = last->next;
    last->next = node;
}

BOOL WINAPI hlc_ResetSelectedFiles(void) {
    cursor = first;
    return first != nullptr;
}

BOOL WINAPI hlc_GetSelectedFile(LPSTR buffer, int maxLength) {
    if (!cursor || !buffer || maxLength < 0) return FALSE;
    size_t length = strlen(cursor->path);
    if (length > size_t(maxLength)) return FALSE;
    memcpy(buffer, cursor->path, length + 1);
    cursor = cursor->next;
    return TRUE;
}

void WINAPI hlc_ClearSelectedFiles(void) {
    while (first) {
        SelectedFile* next = first->next;
        delete first;
        first = next;
    }
    cursor = nullptr;
}
