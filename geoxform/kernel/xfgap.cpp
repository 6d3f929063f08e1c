// Moving the rest of a transformation file to open or close a gap, and the free space of the
// file's volume.
#include "geoxform/kernel/xffile.h"

#include "xfio.h"

#include <string.h>

namespace {

constexpr uint32_t kChunk = 4096;
constexpr uint32_t kCloseStep = 1024;

// The root of the volume that holds the file ("C:\", a mount point or a volume name).
bool VolumeRoot(HANDLE handle, char* root, DWORD size) {
    char path[MAX_PATH * 2];
    const DWORD length = GetFinalPathNameByHandleA(handle, path, sizeof(path), FILE_NAME_NORMALIZED);
    if (length == 0 || length >= sizeof(path)) return false;
    const char* plain = strncmp(path, "\\\\?\\", 4) == 0 ? path + 4 : path;
    return GetVolumePathNameA(plain, root, size) != 0;
}

} // namespace

int64_t XfFileFreeSpace(HANDLE handle) {
    char root[MAX_PATH * 2];
    if (!VolumeRoot(handle, root, sizeof(root))) return -1;
    ULARGE_INTEGER available, total, free;
    if (!GetDiskFreeSpaceExA(root, &available, &total, &free)) return -1;
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    int64_t slack = 0;
    const int64_t length = xfio::Length(handle);
    if (GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
        length >= 0) {
        const int64_t cluster = static_cast<int64_t>(sectorsPerCluster) * bytesPerSector;
        if (cluster > 0) slack = cluster - length % cluster;
    }
    return static_cast<int64_t>(available.QuadPart) + slack;
}

int XfFileOpenGap(uint32_t length, uint32_t position, HANDLE handle) {
    const int64_t size = xfio::Length(handle);
    if (size < 0 || position > size || size + length > 0xFFFFFFFFll) return -1;
    if (length == 0) return 0;
    if (XfFileFreeSpace(handle) < static_cast<int64_t>(length)) return -1;
    // From the end backwards, so that every byte is read before the move can overwrite it.
    uint8_t chunk[kChunk];
    uint32_t end = static_cast<uint32_t>(size);
    while (end > position) {
        const uint32_t count = end - position < kChunk ? end - position : kChunk;
        const uint32_t start = end - count;
        if (xfio::ReadAt(handle, start, chunk, count) != static_cast<int32_t>(count)) return -1;
        if (!xfio::WriteAt(handle, start + length, chunk, count)) return -1;
        end = start;
    }
    if (static_cast<uint32_t>(size) < position + length) {
        // The gap reaches past the old end: the file still has to grow to hold it.
        if (!xfio::Seek(handle, position + length) || !SetEndOfFile(handle)) return -1;
    }
    return 0;
}

int XfFileCloseGap(uint32_t length, uint32_t position, HANDLE handle) {
    uint8_t step[kCloseStep];
    uint32_t from = position + length, to = position;
    if (from < position) return -1;
    for (;;) {
        const int32_t read = xfio::ReadAt(handle, from, step, kCloseStep);
        if (read < 0) return -1;
        if (read > 0 && !xfio::WriteAt(handle, to, step, static_cast<uint32_t>(read))) return -1;
        from += static_cast<uint32_t>(read);
        to += static_cast<uint32_t>(read);
        if (read < static_cast<int32_t>(kCloseStep)) break;
    }
    return xfio::Seek(handle, to) && SetEndOfFile(handle) ? 0 : -1;
}
