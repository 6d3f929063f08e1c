// VFileLink (class 0x0701, apptools.dll, base VPersistent): a persistent reference to a file
// on disk. It remembers the file's path and its state, reopens the file by path as a plain,
// buffered or text file, and deletes it.
//
// States: 0 none or deleted, 1 closed (the file may be opened again by path). A link made from
// an open file starts in state 0 with that file open; Close destroys the open file and makes
// the state 1; Delete removes the file from the disk, empties the path and makes the state 0.
// The link opens by path only in state 1 with no file open (CanOpen).
//
// Stream form (Persist): the path as a stream string (u32 length, then the bytes; length 0
// for no path), then the state as a u32, little-endian. The open file is not stored.
//
// The open file belongs to the link: callers use what the opens return and never destroy it.
#pragma once

#include "baselib/file.h"
#include "objserver/objects.h"

// Slot order is part of the interface: 0-3 are VObject's and VPersistent's.
class VFileLink : public VPersistent {
public:
#pragma pack(push, 1)
    // The link takes the file over and takes its name as the path.
    struct Ctor {
        VObject::Ctor Base;
        VFile* File;
    };
#pragma pack(pop)

    // Destroys the open file and makes the state 1; nothing without an open file.
    virtual void Close() = 0;
    // The path with one reference for the caller; none when there is no path.
    virtual VString* GetPath() = 0;
    // The open file when one is open and of the kind asked (a text file serves all three
    // opens, a buffered file the plain and buffered ones); otherwise, when CanOpen answers 1,
    // the path opened with mode (XEB_OPEN_... flags). None when the open file is of another
    // kind (it stays open), when the link cannot open, or when the open fails (state 1 kept).
    virtual VFile* OpenFile(uint32_t unused, uint16_t mode) = 0;
    virtual VBufferedFile* OpenBufFile(uint32_t unused, uint16_t mode) = 0;
    virtual VTextFile* OpenTextFile(uint32_t unused, uint16_t mode) = 0;
    // Destroys the open file, takes this one over and makes its name the path (a private copy
    // of the path string is changed). The state stays.
    virtual void Attach(VFile* file) = 0;
    // Destroys the open file, removes the file at the path from the disk (a failure is
    // ignored), empties the path and makes the state 0.
    virtual void Delete() = 0;
    // 1 when no file is open and the state is 1, else 0.
    virtual int CanOpen() = 0;
    virtual VObject* Impl() = 0;
};

static_assert(offsetof(VFileLink::Ctor, File) == 4 && sizeof(VFileLink::Ctor) == 8, "VFileLink::Ctor layout");
