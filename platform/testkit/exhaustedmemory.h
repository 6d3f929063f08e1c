// A test helper that makes memory run out for real: while one lives, every free range of the
// process's address space of 64 KB or more is reserved, so no heap can grow and any allocation
// of a megabyte or more fails (smaller ones may still come from a heap's free blocks). Nothing
// is committed, so it costs no memory; the destructor gives the address space back.
#pragma once

#include <windows.h>

namespace testkit {

class ExhaustedMemory {
public:
    // A request this large always needs fresh address space.
    static constexpr size_t kFailingSize = 4u << 20;

    ExhaustedMemory() {
        // Kept in a fixed array: nothing here may need a heap.
        for (SIZE_T size = SIZE_T(1) << 30; size >= 64 * 1024; size /= 2) {
            for (;;) {
                void* range = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
                if (!range) break;
                if (count_ == kMaxRanges) {
                    VirtualFree(range, 0, MEM_RELEASE);
                    break;
                }
                ranges_[count_++] = range;
            }
        }
    }
    ~ExhaustedMemory() {
        for (size_t i = 0; i < count_; ++i)
            VirtualFree(ranges_[i], 0, MEM_RELEASE);
    }
    ExhaustedMemory(const ExhaustedMemory&) = delete;
    ExhaustedMemory& operator=(const ExhaustedMemory&) = delete;

private:
    static constexpr size_t kMaxRanges = 4096;
    void* ranges_[kMaxRanges] = {};
    size_t count_ = 0;
};

} // namespace testkit
