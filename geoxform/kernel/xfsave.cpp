// Saving a whole binary transformation file through a temporary file beside it.
#include "geoxform/kernel/xffile.h"

#include <stdio.h>
#include <string.h>

namespace {

// Writes a complete file under an unused name in the target's folder and moves it over the target
// only after the writer succeeded, so a failed write leaves the old file as it was. XfFileSave
// bundles its arguments for WriteBinaryTemp, which XfFileSaveThroughTemp calls with the chosen
// name and which appends the records one by one. The temporary file must be closed before it is
// moved or deleted.
constexpr size_t kPathLimit = 260;
constexpr uint32_t kTempNameLimit = 0x10000;

bool Exists(const char* path) {
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// An existing target must allow both reading and writing, or the save would end in a failed
// replacement after all the work.
bool TargetUsable(const char* path) {
    if (!Exists(path)) return true;
    // OPEN_EXISTING leaves the content alone, so this probe changes nothing in the target.
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

bool WriteRecords(XfFile* file, uint16_t count, void* user, XfRecordSource source) {
    uint8_t buffer[XF_RECORD_MAX];
    for (uint16_t i = 0; i < count; ++i) {
        const int length = source(user, i, buffer, sizeof(buffer));
        // A source that answers 0 or less ends the whole save, not just this record.
        if (length <= 0 || length > static_cast<int>(XF_RECORD_MAX)) return false;
        if (XfFileAppendRecord(buffer, file) <= 0) return false;
    }
    return true;
}

} // namespace

bool XfFileTempPath(const char* path, char* out, uint32_t outSize) {
    if (!path || !out) return false;
    const char* slash = strrchr(path, '\\');
    // The backslash is kept: for C:\data\a.bin folder is 8 and the first candidate is C:\data\0.
    // Without a backslash the file goes to the current directory.
    const size_t folder = slash ? static_cast<size_t>(slash - path) + 1 : 0;
    for (uint32_t number = 0; number < kTempNameLimit; ++number) {
        char name[16];
        snprintf(name, sizeof(name), "%x", number);
        if (folder + strlen(name) + 1 > outSize) return false;
        memcpy(out, path, folder);
        strcpy(out + folder, name);
        if (GetFileAttributesA(out) != INVALID_FILE_ATTRIBUTES) continue;
        return GetLastError() == ERROR_FILE_NOT_FOUND; // a missing folder has no free name
    }
    return false;
}

bool XfFileCommitTemp(const char* tempPath, const char* path) {
    return MoveFileExA(tempPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool XfFileSaveThroughTemp(const char* path, void* user, XfTempWriter writer) {
    if (!path || !writer || strlen(path) > kPathLimit || !TargetUsable(path)) return false;
    // The spare 16 bytes cover the name, which is at most four hex digits and a zero.
    char temp[kPathLimit + 16];
    if (!XfFileTempPath(path, temp, sizeof(temp))) return false;
    if (!writer(temp, user)) {
        DeleteFileA(temp);
        return false;
    }
    return XfFileCommitTemp(temp, path);
}

namespace {

struct BinarySave {
    uint16_t kind;
    const char* description;
    uint16_t recordCount;
    void* user;
    XfRecordSource source;
};

bool WriteBinaryTemp(const char* tempPath, void* user) {
    const BinarySave* save = static_cast<const BinarySave*>(user);
    XfFile* file = XfFileCreate(save->kind, save->description, tempPath);
    if (!file) return false;
    const bool written = WriteRecords(file, save->recordCount, save->user, save->source);
    // Closed on success and failure alike, because the caller moves or deletes the file next.
    XfFileClose(file);
    return written;
}

} // namespace

bool XfFileSave(const char* path, uint16_t kind, const char* description, uint16_t recordCount, void* user,
                XfRecordSource source) {
    if (!source) return false;
    BinarySave save = {kind, description, recordCount, user, source};
    return XfFileSaveThroughTemp(path, &save, WriteBinaryTemp);
}
