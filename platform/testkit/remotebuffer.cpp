// Memory in another process for a window's messages; see remotebuffer.h.
#include "remotebuffer.h"

#include <vector>

namespace testkit {

// A step that fails leaves address_ null, which makes Valid false and Write and Read refuse; a
// process handle already opened is still closed by the destructor.
RemoteBuffer::RemoteBuffer(HWND window, size_t size) : size_(size) {
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId)) return;
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process_) return;
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (address_) {
        std::vector<char> zeros(size, '\0');
        Write(zeros.data(), size);
    }
}

RemoteBuffer::~RemoteBuffer() {
    // MEM_RELEASE frees the whole reservation and requires a size of 0. The call needs the process
    // handle, so that is closed last.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
}

bool RemoteBuffer::Write(const void* bytes, size_t size) {
    SIZE_T written = 0;
    return address_ && size <= size_ && WriteProcessMemory(process_, address_, bytes, size, &written) &&
           written == size;
}

bool RemoteBuffer::Read(void* bytes, size_t size) const {
    SIZE_T read = 0;
    return address_ && size <= size_ && ReadProcessMemory(process_, address_, bytes, size, &read) &&
           read == size;
}

std::string RemoteBuffer::Text() const {
    // The extra zero byte ends the text even when the other process has filled all size_ bytes.
    std::vector<char> text(size_ + 1, '\0');
    if (!Read(text.data(), size_)) return std::string();
    return text.data();
}

} // namespace testkit
