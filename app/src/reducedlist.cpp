// The order of a reduced point list: the stable sort of a whole list, and the sorted insertion
// of one entry. The insertion's search compares with the entries at h - 1, h and h + 1 and
// halves its step until the id lies between the outer two; the list is probed by position
// (VLinkList GetAt, which walks from the nearer end), so one insertion costs about log2(n)
// walks of up to n / 2 nodes, and a list built by insertions grows with the square of its size.
#include "reducedlist.h"

#include <windows.h>
#include <string.h>

#include <algorithm>

#include "baselib/linklist.h"

namespace {

const ReducedPointEntry& EntryOf(XebListNode* node) {
    return *static_cast<const ReducedPointEntry*>(XebNodeElement(node));
}

// a <= b in the list's order.
bool NotAfter(const char* a, const char* b) {
    return lstrcmpA(a, b) <= 0;
}

} // namespace

void SortReducedPointEntries(std::vector<ReducedPointEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ReducedPointEntry& a, const ReducedPointEntry& b) {
                         return lstrcmpA(a.pointId, b.pointId) < 0;
                     });
}

ReducedPointEntry MakeReducedPointEntry(uint32_t objectId, const char* pointId) {
    ReducedPointEntry entry = {};
    entry.objectId = objectId;
    if (pointId) {
        size_t length = strnlen(pointId, sizeof entry.pointId - 1);
        memcpy(entry.pointId, pointId, length);
    }
    entry.pointId[sizeof entry.pointId - 1] = '\0';
    return entry;
}

bool InsertReducedPointEntry(VLinkList* list, const ReducedPointEntry& entry) {
    if (!list) return false;
    const char* id = entry.pointId;
    uint32_t count = list->GetCount();
    if (count == 0) return list->AddTail(&entry) != nullptr;
    XebListNode* first = list->GetHead();
    XebListNode* last = list->GetTail();
    if (NotAfter(id, EntryOf(first).pointId)) return list->AddHead(&entry) != nullptr;
    if (NotAfter(EntryOf(last).pointId, id)) return list->AddTail(&entry) != nullptr;
    if (count == 2) return list->InsertAfter(first, &entry) != nullptr;

    // first < id < last and at least three entries: 1 <= h <= count - 2 on every turn, since
    // the step shrinks as h moves and the id lies strictly inside the list.
    uint32_t h = count / 2;
    uint32_t width = h;
    XebListNode* target = nullptr;
    for (;;) {
        // One probe by position; its neighbours are its links.
        target = list->GetAt(h);
        XebListNode* before = target ? target->prev : nullptr;
        XebListNode* after = target ? target->next : nullptr;
        if (!before || !target || !after) break;
        if (NotAfter(EntryOf(before).pointId, id) && NotAfter(id, EntryOf(after).pointId)) break;
        uint32_t step = width / 2;
        if (step == 0) step = 1; // the search must move while the id lies outside the window
        if (NotAfter(id, EntryOf(target).pointId))
            h = h > step ? h - step : 1;
        else
            h = h + step < count - 1 ? h + step : count - 2;
        width = (width + 1) / 2;
    }
    if (!target) return list->AddTail(&entry) != nullptr;
    if (NotAfter(id, EntryOf(target).pointId)) return list->InsertBefore(target, &entry) != nullptr;
    return list->InsertAfter(target, &entry) != nullptr;
}
