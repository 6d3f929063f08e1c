// The write run and the read block of one open file of the engine's file layer.
#include "filebuffers.h"

#include <string.h>

#include <new>

namespace dbengine {

// Joins adjoining small writes into one run and serves small reads from a block read ahead,
// passing everything else to the real file. At most one of the two matters at a time: Write drops
// the block, and Read flushes the run first, so a read sees earlier writes. A buffered write
// reports success before it reaches the file, so its error may come from a later Write, Read or
// Flush.
int FileBuffers::WriteThrough(const void* bytes, int amount, sqlite3_int64 offset) {
    return real_->pMethods->xWrite(real_, bytes, amount, offset);
}

int FileBuffers::ReadThrough(void* bytes, int amount, sqlite3_int64 offset) {
    return real_->pMethods->xRead(real_, bytes, amount, offset);
}

int FileBuffers::Write(const void* bytes, int amount, sqlite3_int64 offset) {
    DropBlock();
    // A write joins only if it starts where the run ends: a run of 4096 bytes at 8192 takes one at
    // 12288, if it fits.
    if (runLength_ > 0 && offset == runOffset_ + runLength_ && amount <= kRunBytes - runLength_) {
        memcpy(run_.get() + runLength_, bytes, static_cast<size_t>(amount));
        runLength_ += amount;
        return SQLITE_OK;
    }
    int flushed = Flush();
    if (flushed != SQLITE_OK) return flushed;
    if (amount >= kRunBytes) return WriteThrough(bytes, amount, offset);
    if (!run_) run_.reset(new (std::nothrow) uint8_t[kRunBytes]);
    if (!run_) return WriteThrough(bytes, amount, offset);
    memcpy(run_.get(), bytes, static_cast<size_t>(amount));
    runLength_ = amount;
    runOffset_ = offset;
    return SQLITE_OK;
}

int FileBuffers::Flush() {
    if (runLength_ == 0) return SQLITE_OK;
    int length = runLength_;
    // The run is passed on once: after a failed write SQLite gives the transaction up, and what
    // it writes next starts afresh.
    runLength_ = 0;
    return WriteThrough(run_.get(), length, runOffset_);
}

int FileBuffers::Read(void* bytes, int amount, sqlite3_int64 offset, sqlite3_int64 fileSize) {
    int flushed = Flush();
    if (flushed != SQLITE_OK) return flushed;
    if (!readsAhead_ || amount <= 0 || amount >= kBlockBytes) return ReadThrough(bytes, amount, offset);
    if (blockLength_ > 0 && offset >= blockOffset_ && offset + amount <= blockOffset_ + blockLength_) {
        memcpy(bytes, block_.get() + (offset - blockOffset_), static_cast<size_t>(amount));
        return SQLITE_OK;
    }
    DropBlock();
    // A read past the end goes to the real file, which reports the short read. Otherwise at least
    // amount bytes are left, so length covers the request.
    if (offset < 0 || offset + amount > fileSize) return ReadThrough(bytes, amount, offset);
    sqlite3_int64 left = fileSize - offset;
    int length = left < kBlockBytes ? static_cast<int>(left) : kBlockBytes;
    if (!block_) block_.reset(new (std::nothrow) uint8_t[kBlockBytes]);
    // If the longer read fails, the exact request is tried alone and its result is returned.
    if (!block_ || ReadThrough(block_.get(), length, offset) != SQLITE_OK)
        return ReadThrough(bytes, amount, offset);
    blockOffset_ = offset;
    blockLength_ = length;
    memcpy(bytes, block_.get(), static_cast<size_t>(amount));
    return SQLITE_OK;
}

} // namespace dbengine
