// Inserts 10 000 and 50 000 random point ids one by one into a reduced point list, as a
// reduction run or a refresh does, and prints the time and its ratio to std::stable_sort with
// CompareStringA over the same ids. The insertion probes the list by position, so the ratio
// grows with the list: the figure says whether the list needs an index.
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

void Measure(size_t count) {
    std::vector<std::string> ids = RandomIds(count);
    VLinkList* list = XebCreateLinkList(sizeof(ReducedPointEntry), 16);
    if (!list) return;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (size_t i = 0; i < ids.size(); ++i)
        InsertReducedPointEntry(list, MakeReducedPointEntry(uint32_t(i + 1), ids[i].c_str()));
    QueryPerformanceCounter(&end);
    double inserting = Seconds(start, end);
    list->RemoveAll();
    list->Destroy();

    std::vector<std::string> sorted = ids;
    QueryPerformanceCounter(&start);
    LCID locale = GetThreadLocale();
    std::stable_sort(sorted.begin(), sorted.end(), [locale](const std::string& a, const std::string& b) {
        return CompareStringA(locale, 0, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    });
    QueryPerformanceCounter(&end);
    double sorting = Seconds(start, end);
    printf("%6u ids: inserted one by one in %.3f s, stable_sort %.4f s, ratio %.0f\n", unsigned(count),
           inserting, sorting, sorting > 0 ? inserting / sorting : 0.0);
}

} // namespace

int main() {
    Measure(10000);
    Measure(50000);
    return 0;
}
