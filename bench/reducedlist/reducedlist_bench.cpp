// Builds reduced point lists of 50 000 and 200 000 random point ids as a reduction run does
// (the entries put in order by one stable sort, then written into the list) and prints the
// time and its ratio to a plain std::stable_sort with CompareStringA over the same ids, the
// limit. The list's order is checked against that sort, and, at 50 000 ids, against the list
// built the old way, by inserting each id at its place (whose time grows with the square of
// the list and is printed too): the same ids in the same order, and how many runs of equal ids
// the insertion left in another order than they came.
#include <windows.h>
#include <stdio.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "baselib/linklist.h"
#include "reducedlist.h"

namespace {

double Seconds(LARGE_INTEGER start, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

double Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    LARGE_INTEGER zero = {};
    return Seconds(zero, now);
}

// Ids of 1 to 10 letters and digits: the short ones come many times over.
std::vector<std::string> RandomIds(size_t count) {
    const char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::mt19937 random(4242);
    std::vector<std::string> ids;
    while (ids.size() < count) {
        std::string id;
        for (size_t length = 1 + random() % 10; id.size() < length;)
            id += kAlphabet[random() % (sizeof kAlphabet - 1)];
        ids.push_back(id);
    }
    return ids;
}

std::vector<ReducedPointEntry> EntriesOf(VLinkList* list) {
    std::vector<ReducedPointEntry> entries;
    for (XebListNode* node = list->GetHead(); node; node = node->next)
        entries.push_back(*static_cast<const ReducedPointEntry*>(XebNodeElement(node)));
    return entries;
}

// The list as a reduction run builds it: every entry sorted once, then written in order.
double BuildBySort(const std::vector<std::string>& ids, VLinkList* list) {
    double start = Now();
    std::vector<ReducedPointEntry> entries;
    entries.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        entries.push_back(MakeReducedPointEntry(uint32_t(i + 1), ids[i].c_str()));
    SortReducedPointEntries(entries);
    for (const ReducedPointEntry& entry : entries)
        list->AddTail(&entry);
    return Now() - start;
}

double BuildByInsertion(const std::vector<std::string>& ids, VLinkList* list) {
    double start = Now();
    for (size_t i = 0; i < ids.size(); ++i)
        InsertReducedPointEntry(list, MakeReducedPointEntry(uint32_t(i + 1), ids[i].c_str()));
    return Now() - start;
}

// Runs of equal ids (two entries or more) and those whose object ids differ in order.
void CompareTies(const std::vector<ReducedPointEntry>& a, const std::vector<ReducedPointEntry>& b,
                 size_t* runs, size_t* differing) {
    *runs = *differing = 0;
    for (size_t i = 0; i < a.size();) {
        size_t j = i + 1;
        while (j < a.size() && strcmp(a[j].pointId, a[i].pointId) == 0)
            ++j;
        if (j - i > 1) {
            ++*runs;
            for (size_t k = i; k < j; ++k)
                if (a[k].objectId != b[k].objectId) {
                    ++*differing;
                    break;
                }
        }
        i = j;
    }
}

bool SameIds(const std::vector<ReducedPointEntry>& entries, const std::vector<std::string>& ids) {
    if (entries.size() != ids.size()) return false;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] != entries[i].pointId) return false;
    return true;
}

bool Measure(size_t count, bool withInsertion) {
    std::vector<std::string> ids = RandomIds(count);
    VLinkList* list = XebCreateLinkList(sizeof(ReducedPointEntry), 16);
    if (!list) return false;
    double building = BuildBySort(ids, list);
    std::vector<ReducedPointEntry> built = EntriesOf(list);
    list->RemoveAll();

    std::vector<std::string> sorted = ids;
    double start = Now();
    LCID locale = GetThreadLocale();
    std::stable_sort(sorted.begin(), sorted.end(), [locale](const std::string& a, const std::string& b) {
        return CompareStringA(locale, 0, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    });
    double sorting = Now() - start;
    bool sameAsSort = SameIds(built, sorted);
    printf("%6u ids: list built in %.3f s, stable_sort %.3f s, ratio %.2f; ids in the sort's order: %s\n",
           unsigned(count), building, sorting, sorting > 0 ? building / sorting : 0.0,
           sameAsSort ? "yes" : "NO");
    bool same = sameAsSort;
    if (withInsertion) {
        double inserting = BuildByInsertion(ids, list);
        std::vector<ReducedPointEntry> inserted = EntriesOf(list);
        list->RemoveAll();
        size_t runs = 0, differing = 0;
        CompareTies(built, inserted, &runs, &differing);
        bool sameOrder = SameIds(inserted, sorted);
        printf("        inserted one by one in %.3f s (ratio to the sort %.0f); ids in the same order: %s; "
               "%u of %u runs of equal ids in another order than they came\n",
               inserting, sorting > 0 ? inserting / sorting : 0.0, sameOrder ? "yes" : "NO",
               unsigned(differing), unsigned(runs));
        same = same && sameOrder;
    }
    list->Destroy();
    return same;
}

} // namespace

int main() {
    bool same = Measure(50000, true);
    same = Measure(200000, false) && same;
    return same ? 0 : 1;
}
