// Files of the run-time library: plain files over operating-system handles, buffered files and
// text files (carriage return and line feed on disk, a bare line feed in memory), one family
// of interfaces that each extend the previous one, plus the path functions.
//
// Positions and sizes are 32-bit byte counts from the start of the file. Objects are released
// through their own Destroy; a buffered or text file writes out its buffer and closes its
// plain file when destroyed.
#pragma once

#include "baselib/stream.h"

// Open flags, combined.
const uint32_t XEB_OPEN_WRITE = 0x01;      // write access
const uint32_t XEB_OPEN_READWRITE = 0x02;  // read and write access; wins over XEB_OPEN_WRITE
const uint32_t XEB_OPEN_APPEND = 0x04;     // every write goes to the end of the file
const uint32_t XEB_OPEN_CREATE = 0x08;     // create the file when it does not exist
const uint32_t XEB_OPEN_TRUNCATE = 0x10;   // empty an existing file at opening
const uint32_t XEB_SHARE_READ = 0x20;      // others may read while it is open
const uint32_t XEB_SHARE_WRITE = 0x40;     // others may write; wins over XEB_SHARE_READ
const uint32_t XEB_SHARE_READWRITE = 0x80; // others may read and write (alone only)
// Without a share flag the file is opened exclusively.

// What XebGetFileType and GetType answer.
const uint32_t XEB_TYPE_NONE = 0;
const uint32_t XEB_TYPE_FILE = 4096;
const uint32_t XEB_TYPE_BUFFERED_FILE = 4864;
const uint32_t XEB_TYPE_TEXT_FILE = 5120;
const uint32_t XEB_TYPE_DIRECTORY = 8192;

// Slot order is part of the interface.
class VFile : public VStream {
public:
    virtual void Destroy() = 0;
    virtual bool IsEof() = 0;
    virtual uint32_t GetType() = 0;
    virtual bool Flush() = 0;
    virtual const char* GetPath() = 0; // as passed at opening
    virtual uint32_t GetSize() = 0;
    virtual const char* GetName() = 0; // the part of the path after its last "\"
    virtual bool Rewind() = 0;
    virtual bool Seek(uint32_t position) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool Truncate() = 0; // ends the file at the current position
};

// Writes that spill the buffer, Flush, Seek and Truncate answer false when the buffer cannot
// be written out (a full disk), so no lost byte is reported as written.
class VBufferedFile : public VFile {
public:
    virtual uint32_t GetBufferSize() = 0;
    virtual bool SetBufferSize(uint32_t n) = 0; // false when the new buffer cannot be had
};

// Read drops every carriage return; Write writes every line feed as a carriage return and a
// line feed.
class VTextFile : public VBufferedFile {
public:
    // Reads up to a line feed (kept and counted), n - 1 characters or the end of the file and
    // terminates the text; answers the characters stored (0 at the end), -1 for a read error,
    // a null or unreadable buffer or n below 1. A longer line comes back in several calls.
    virtual int32_t ReadLine(char* buffer, int32_t n) = 0;
    // The text, then a carriage return and a line feed.
    virtual bool WriteLine(const char* text) = 0;
};

// XEB_TYPE_NONE when the path does not exist, XEB_TYPE_DIRECTORY for a folder, XEB_TYPE_FILE
// for anything else.
XEBAPI uint32_t XebGetFileType(const char* path);
// None for a folder, a missing file without XEB_OPEN_CREATE, a file that cannot be created or
// opened with the access asked for, or when memory runs out.
XEBAPI VFile* XebOpenFile(const char* path, uint32_t flags);
// The plain file behind a 4096-byte buffer.
XEBAPI VBufferedFile* XebOpenBufFile(const char* path, uint32_t flags);
XEBAPI VTextFile* XebOpenTextFile(const char* path, uint32_t flags);

// Writes an absolute form of path into out (size bytes with the terminator). A path holding
// ":\" or ":.\" is copied unchanged; a drive letter and colon followed by a relative name is
// taken against that drive's current folder and lowered; any other path is resolved against
// the current folder. False, with out emptied, when the result does not fit or the path
// cannot be resolved.
XEBAPI bool XebGetResolvedPath(const char* path, char* out, uint32_t size);
