// The engine's seam for a disk that fills up (DbiLimitWrites): a file system layer under
// SQLite that passes every call on to the system's own and, while a limit is set, lets the
// database files grow by at most that many bytes in all. A write that would grow a file past
// what is left writes nothing and answers SQLITE_FULL, as the system does when the disk is
// full; writes inside a file's present size and truncations cost nothing (a truncation gives
// its bytes back). Without a limit the layer only passes the calls on.
//
// It also gathers runs of writes and reads the write-ahead log ahead in blocks (filebuffers.h):
// a write is counted against the limit when the layer takes it, so a full disk is answered at
// the write that fills it, as before.
//
// It is made the default file system of SQLite the first time a database connects, so that
// every file of every connection (database, write-ahead log, journals) goes through it.
#include "writelimit.h"

#include "filebuffers.h"

#include <sqlite3.h>

#include <string.h>

#include <new>

namespace dbengine {

namespace {

// Bytes the files may still grow by; negative: no limit.
sqlite3_int64 g_room = -1;
sqlite3_vfs* g_system = nullptr;

struct LimitedFile {
    sqlite3_file base;
    sqlite3_int64 size;   // the file's size as this layer last knew it, the run included
    FileBuffers* buffers; // none: every call goes straight on
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

LimitedFile* Limited(sqlite3_file* file) {
    return reinterpret_cast<LimitedFile*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
    return Limited(file)->real();
}

// Passes the file's write run on (and drops its read block when asked) before a call that
// must find the file as SQLite wrote it.
int Settle(sqlite3_file* file, bool dropBlock = false) {
    FileBuffers* buffers = Limited(file)->buffers;
    if (!buffers) return SQLITE_OK;
    if (dropBlock) buffers->DropBlock();
    return buffers->Flush();
}

int Close(sqlite3_file* file) {
    int flushed = Settle(file);
    delete Limited(file)->buffers;
    Limited(file)->buffers = nullptr;
    int closed = Real(file)->pMethods->xClose(Real(file));
    return flushed != SQLITE_OK ? flushed : closed;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    LimitedFile* limited = Limited(file);
    if (limited->buffers) return limited->buffers->Read(buffer, amount, offset, limited->size);
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    LimitedFile* limited = Limited(file);
    sqlite3_int64 end = offset + amount;
    sqlite3_int64 growth = end > limited->size ? end - limited->size : 0;
    if (g_room >= 0 && growth > g_room) return SQLITE_FULL;
    int result = limited->buffers ? limited->buffers->Write(buffer, amount, offset)
                                  : Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    if (result != SQLITE_OK) return result;
    if (g_room >= 0) g_room -= growth;
    if (end > limited->size) limited->size = end;
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    LimitedFile* limited = Limited(file);
    int result = Settle(file, true);
    if (result != SQLITE_OK) return result;
    result = Real(file)->pMethods->xTruncate(Real(file), size);
    if (result != SQLITE_OK) return result;
    if (g_room >= 0 && size < limited->size) g_room += limited->size - size;
    limited->size = size;
    return SQLITE_OK;
}

int Sync(sqlite3_file* file, int flags) {
    int result = Settle(file);
    return result != SQLITE_OK ? result : Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    int result = Settle(file);
    if (result != SQLITE_OK) return result;
    result = Real(file)->pMethods->xFileSize(Real(file), size);
    if (result == SQLITE_OK) Limited(file)->size = *size;
    return result;
}

// A lock that changes may let another connection change the file: the read block goes.
int Lock(sqlite3_file* file, int level) {
    int result = Settle(file, true);
    return result != SQLITE_OK ? result : Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    int result = Settle(file, true);
    return result != SQLITE_OK ? result : Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), reserved);
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
    int result = Settle(file);
    return result != SQLITE_OK ? result : Real(file)->pMethods->xFileControl(Real(file), operation, argument);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    int result = Settle(file);
    if (result != SQLITE_OK) return result;
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, pointer);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, pointer);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    LimitedFile* limited = Limited(file);
    limited->base.pMethods = nullptr;
    limited->size = 0;
    limited->buffers = nullptr;
    int result = g_system->xOpen(g_system, name, limited->real(), flags, outFlags);
    if (result != SQLITE_OK) return result;
    // The real file's methods may be none after a failed open only; here it is open.
    if (limited->real()->pMethods->xFileSize(limited->real(), &limited->size) != SQLITE_OK) limited->size = 0;
    // Only the write-ahead log is read ahead: its frames are read in the order they were written.
    limited->buffers = new (std::nothrow) FileBuffers(limited->real(), (flags & SQLITE_OPEN_WAL) != 0);
    limited->base.pMethods = &kMethods;
    (void)vfs;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    return g_system->xDelete(g_system, name, syncDirectory);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return g_system->xAccess(g_system, name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_system->xFullPathname(g_system, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return g_system->xDlOpen(g_system, name);
}
void DlError(sqlite3_vfs*, int size, char* message) {
    g_system->xDlError(g_system, size, message);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_system->xDlSym(g_system, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    g_system->xDlClose(g_system, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_system->xRandomness(g_system, size, out);
}
int SleepFor(sqlite3_vfs*, int microseconds) {
    return g_system->xSleep(g_system, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return g_system->xCurrentTime(g_system, now);
}
int GetLastError(sqlite3_vfs*, int size, char* text) {
    return g_system->xGetLastError(g_system, size, text);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return g_system->xCurrentTimeInt64(g_system, now);
}

sqlite3_vfs g_limited = {};

} // namespace

bool UseLimitedFiles() {
    if (g_system) return true;
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    if (!system) return false;
    g_limited.iVersion = 2;
    g_limited.szOsFile = static_cast<int>(sizeof(LimitedFile)) + system->szOsFile;
    g_limited.mxPathname = system->mxPathname;
    g_limited.zName = "tessarun-limited";
    g_limited.xOpen = Open;
    g_limited.xDelete = Delete;
    g_limited.xAccess = Access;
    g_limited.xFullPathname = FullPathname;
    g_limited.xDlOpen = DlOpen;
    g_limited.xDlError = DlError;
    g_limited.xDlSym = DlSym;
    g_limited.xDlClose = DlClose;
    g_limited.xRandomness = Randomness;
    g_limited.xSleep = SleepFor;
    g_limited.xCurrentTime = CurrentTime;
    g_limited.xGetLastError = GetLastError;
    g_limited.xCurrentTimeInt64 = CurrentTimeInt64;
    g_system = system;
    if (sqlite3_vfs_register(&g_limited, 1) == SQLITE_OK) return true;
    g_system = nullptr;
    return false;
}

void LimitWrites(uint32_t bytes) {
    g_room = bytes == DBI_WRITES_UNLIMITED ? -1 : static_cast<sqlite3_int64>(bytes);
}

} // namespace dbengine
