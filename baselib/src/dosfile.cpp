// CDosFile: reads and writes go straight to the handle. The size is asked from the handle once
// and kept until a write or truncation changes it.
#include "dosfile.h"

#include "baselib/readable.h"

#include <new>
#include <string.h>

const char* XebNameOfPath(const char* path) {
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

namespace {

DWORD AccessOf(uint32_t flags) {
    if (flags & XEB_OPEN_READWRITE) return GENERIC_READ | GENERIC_WRITE;
    if (flags & XEB_OPEN_WRITE) return GENERIC_WRITE;
    return GENERIC_READ;
}

DWORD SharingOf(uint32_t flags) {
    if (flags & XEB_SHARE_WRITE) return FILE_SHARE_WRITE;
    if (flags & XEB_SHARE_READ) return FILE_SHARE_READ;
    if (flags & XEB_SHARE_READWRITE) return FILE_SHARE_READ | FILE_SHARE_WRITE;
    return 0;
}

} // namespace

CDosFile* CDosFile::Open(const char* path, uint32_t flags) {
    if (!XebReadable(path, 1)) return nullptr;
    uint32_t type = XebGetFileType(path);
    if (type == XEB_TYPE_DIRECTORY) return nullptr;
    bool existed = type != XEB_TYPE_NONE;
    if (!existed && !(flags & XEB_OPEN_CREATE)) return nullptr;

    // OPEN_ALWAYS creates a missing file and opens it in one step, with the access and sharing
    // asked for.
    HANDLE handle = CreateFileA(path, AccessOf(flags), SharingOf(flags), nullptr,
                                existed ? OPEN_EXISTING : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (existed && (flags & XEB_OPEN_TRUNCATE) && !SetEndOfFile(handle)) {
        CloseHandle(handle);
        return nullptr;
    }
    CDosFile* file = new (std::nothrow) CDosFile(path, handle, flags);
    if (!file) {
        CloseHandle(handle);
        return nullptr;
    }
    file->atEnd_ = file->GetSize() == 0;
    return file;
}

CDosFile::~CDosFile() {
    CloseHandle(handle_);
}

void CDosFile::Destroy() {
    delete this;
}

uint32_t CDosFile::Read(void* buffer, uint32_t n) {
    if (n && !XebWritable(buffer, n)) return XEB_READ_ERROR;
    if (n == 0 || atEnd_) return 0; // a read of nothing tells nothing of the end
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, n, &got, nullptr)) return XEB_READ_ERROR;
    if (got == 0) atEnd_ = true;
    return got;
}

bool CDosFile::Write(const void* buffer, uint32_t n) {
    if (n && !XebReadable(buffer, n)) return false;
    if (flags_ & XEB_OPEN_APPEND) SetFilePointer(handle_, 0, nullptr, FILE_END);
    DWORD written = 0;
    bool ok = WriteFile(handle_, buffer, n, &written, nullptr) && written == n;
    sizeKnown_ = false;
    // A write inside the file leaves the bytes after it readable.
    atEnd_ = PositionAtEnd();
    return ok;
}

bool CDosFile::IsEof() {
    if (!atEnd_) atEnd_ = PositionAtEnd();
    return atEnd_;
}

bool CDosFile::Flush() {
    if (!(flags_ & (XEB_OPEN_WRITE | XEB_OPEN_READWRITE))) return true; // nothing can be pending
    return FlushFileBuffers(handle_) != 0;
}

uint32_t CDosFile::GetSize() {
    if (!sizeKnown_) {
        DWORD size = GetFileSize(handle_, nullptr);
        if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return 0;
        size_ = size;
        sizeKnown_ = true;
    }
    return size_;
}

bool CDosFile::Seek(uint32_t position) {
    LONG high = 0; // positions are unsigned 32-bit, not offsets below 2 GiB
    SetLastError(NO_ERROR);
    DWORD low = SetFilePointer(handle_, static_cast<LONG>(position), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return false;
    atEnd_ = position >= GetSize();
    return true;
}

uint32_t CDosFile::Tell() {
    LONG high = 0;
    return SetFilePointer(handle_, 0, &high, FILE_CURRENT);
}

bool CDosFile::Truncate() {
    bool ok = SetEndOfFile(handle_) != 0;
    sizeKnown_ = false;
    atEnd_ = true;
    return ok;
}
