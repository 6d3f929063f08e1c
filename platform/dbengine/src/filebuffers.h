// The buffers of one open file of the engine's file layer (writelimit.cpp), which make the
// many small calls SQLite makes into few large ones: under Wine every file call costs far more
// than the bytes it moves.
//
// - The write run: writes that continue one another (each at the offset where the one before
//   ended: the frames of a commit in the write-ahead log, the pages a checkpoint copies into the
//   database file) are gathered and passed on as one write. Whatever SQLite does next with the
//   file (a read, a sync, a size, a truncation, a lock, a control call, a close, a write
//   elsewhere) passes the run on first, so the file is always as SQLite wrote it when it looks,
//   and every byte is passed on before the sync that makes it durable. A killed process loses at
//   most writes that no sync has covered, which SQLite never counts on (the log's frames after
//   its last synced commit are discarded on the next open).
// - The read block (the write-ahead log only): a read that the block does not hold reads a
//   block of the file from there on, so that the checkpoint's reads of consecutive frames are
//   served from memory. Any write or truncation of the file and any change of its lock drop the
//   block. A block is only kept when it was read whole; near the file's end (as the layer last
//   knew its size) or on any read failure the read goes to the file as asked, so short reads
//   answer exactly as they would without the block.
#pragma once

#include <sqlite3.h>

#include <stdint.h>

#include <memory>

namespace dbengine {

class FileBuffers {
public:
    // The largest run gathered, and the size of a read block.
    static constexpr int kRunBytes = 512 * 1024;
    static constexpr int kBlockBytes = 256 * 1024;

    FileBuffers(sqlite3_file* real, bool readsAhead) : real_(real), readsAhead_(readsAhead) {}

    // Takes the write into the run, or passes the run on and then starts a new one with it (or
    // writes it at once when it is too large to gather).
    int Write(const void* bytes, int amount, sqlite3_int64 offset);
    // Passes the run on; the result of that write (SQLITE_OK when there was none).
    int Flush();
    // Reads through the block where it can; fileSize is the file's size as the layer knows it.
    int Read(void* bytes, int amount, sqlite3_int64 offset, sqlite3_int64 fileSize);
    void DropBlock() { blockLength_ = 0; }

private:
    int WriteThrough(const void* bytes, int amount, sqlite3_int64 offset);
    int ReadThrough(void* bytes, int amount, sqlite3_int64 offset);

    sqlite3_file* real_;
    bool readsAhead_;
    // The run: runLength_ bytes for the file at runOffset_ (runLength_ 0: none).
    std::unique_ptr<uint8_t[]> run_;
    int runLength_ = 0;
    sqlite3_int64 runOffset_ = 0;
    // The block: blockLength_ bytes of the file at blockOffset_ (blockLength_ 0: none).
    std::unique_ptr<uint8_t[]> block_;
    int blockLength_ = 0;
    sqlite3_int64 blockOffset_ = 0;
};

} // namespace dbengine
