// Positioned reads and writes on a Win32 file handle.
#include "xfio.h"

namespace xfio {

bool Seek(HANDLE handle, uint32_t offset) {
    LARGE_INTEGER to;
    // Widening the unsigned offset to 64 bits keeps offsets from 2 GB upwards positive.
    to.QuadPart = offset;
    return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

// Near the end of the file the count is smaller than size, and at the end it is 0. Seek and read
// share the handle's one file position, so calls on one handle must not overlap.
int32_t ReadAt(HANDLE handle, uint32_t offset, void* buffer, uint32_t size) {
    if (!Seek(handle, offset)) return -1;
    DWORD read = 0;
    if (!ReadFile(handle, buffer, size, &read, nullptr)) return -1;
    return static_cast<int32_t>(read);
}

bool WriteAt(HANDLE handle, uint32_t offset, const void* buffer, uint32_t size) {
    if (!Seek(handle, offset)) return false;
    DWORD written = 0;
    return WriteFile(handle, buffer, size, &written, nullptr) && written == size;
}

int64_t Length(HANDLE handle) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(handle, &size)) return -1;
    return size.QuadPart;
}

} // namespace xfio
