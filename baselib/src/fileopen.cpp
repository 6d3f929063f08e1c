// The exported ways to a file: its type, and opening it plain, buffered or as text.
#include "bufferedfile.h"
#include "dosfile.h"
#include "textfile.h"

#include "baselib/readable.h"

#include <windows.h>

namespace {

// Only the starting size, as SetBufferSize can replace it. With an empty buffer, a read of 10000
// bytes takes 8192 directly and 1808 through the buffer.
const uint32_t kBufferSize = 4096;

} // namespace

XEBAPI uint32_t XebGetFileType(const char* path) {
    if (!XebReadable(path, 1)) return XEB_TYPE_NONE;
    DWORD attributes = GetFileAttributesA(path);
    // A failed query of whatever cause counts as no entry, so CDosFile::Open then needs
    // XEB_OPEN_CREATE to go on.
    if (attributes == INVALID_FILE_ATTRIBUTES) return XEB_TYPE_NONE;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? XEB_TYPE_DIRECTORY : XEB_TYPE_FILE;
}

XEBAPI VFile* XebOpenFile(const char* path, uint32_t flags) {
    return CDosFile::Open(path, flags);
}

XEBAPI VBufferedFile* XebOpenBufFile(const char* path, uint32_t flags) {
    CDosFile* file = CDosFile::Open(path, flags);
    // Wrap owns the file even when it fails and destroys it then, so null needs no cleanup here.
    return file ? CBufferedFile::Wrap(file, kBufferSize, (flags & XEB_OPEN_APPEND) != 0) : nullptr;
}

XEBAPI VTextFile* XebOpenTextFile(const char* path, uint32_t flags) {
    CDosFile* file = CDosFile::Open(path, flags);
    return file ? CTextFile::Wrap(file, (flags & XEB_OPEN_APPEND) != 0) : nullptr;
}
