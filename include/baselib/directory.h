// VDirectory: one folder and the operations the system needs on its entries: opening files
// and subfolders inside it, copying, moving, renaming and deleting entries (folders with
// everything below them), attributes, and walking the entries that match a DOS wildcard.
//
// A directory object holds only its path; every operation works on the file system at the
// moment it runs. "name" is an entry name inside the folder; an entry's path is the folder
// path, a "\" unless the folder path ends with one, and the name.
#pragma once

#include "baselib/file.h"

class VDirectory;

// The callback of Enumerate. Slot order is part of the interface.
class VEnumFiles {
public:
    // true stops the walk.
    virtual bool OnFile(VDirectory* folder, const char* name, bool isDirectory) = 0;
};

// Attribute bits, as the operating system defines them.
const uint32_t XEB_ATTR_READONLY = 0x01;
const uint32_t XEB_ATTR_HIDDEN = 0x02;
const uint32_t XEB_ATTR_SYSTEM = 0x04;
const uint32_t XEB_ATTR_ARCHIVE = 0x20;

// Slot order is part of the interface.
class VDirectory {
public:
    virtual void Destroy() = 0; // frees the object; the folder stays
    // Copies a file or a whole folder into target under newName (null: under name). Refused
    // when that would copy an entry onto itself or a folder into itself.
    virtual bool Copy(const char* name, VDirectory* target, const char* newName) = 0;
    // Deletes a file, or a folder with everything in it; true when the entry is gone.
    virtual bool Delete(const char* name) = 0;
    // Calls back for every entry whose lower-case name matches the DOS wildcard pattern (null:
    // "*.*"); hidden and system entries, "." and ".." are never reported, folders only with
    // withFolders. A name without a "." is reported with one appended. False when the folder
    // cannot be listed or a callback stopped the walk.
    virtual bool Enumerate(VEnumFiles* callback, const char* pattern, bool withFolders) = 0;
    virtual const char* GetPath() = 0;
    // The entry's read-only, hidden, system and archive bits; -1 when it does not exist.
    virtual int32_t GetAttributes(const char* name) = 0;
    virtual uint32_t Reserved6(void* argument) = 0;     // answers 0
    virtual uint32_t GetFileType(const char* name) = 0; // XebGetFileType of the entry
    // Moves an entry into target under newName (null: under name); false when target already
    // holds an entry of that name. A folder moved to another drive is copied, then deleted.
    virtual bool Move(const char* name, VDirectory* target, const char* newName) = 0;
    virtual const char* GetName() = 0; // the part of the folder path after its last "\"
    virtual VBufferedFile* OpenBufFile(const char* name, uint32_t flags) = 0;
    virtual VDirectory* OpenDirectory(const char* name, uint32_t flags) = 0;
    virtual VFile* OpenFile(const char* name, uint32_t flags) = 0;
    virtual VTextFile* OpenTextFile(const char* name, uint32_t flags) = 0;
    virtual bool Rename(const char* oldName, const char* newName) = 0;
    // Sets the read-only, hidden, system and archive bits to those given, keeping the others.
    virtual bool SetAttributes(const char* name, uint32_t bits) = 0;
    virtual uint32_t Reserved16(void* first, void* second) = 0; // answers 0
};

// A directory object for path, also when it does not exist; XEB_OPEN_CREATE creates the
// folder first (none when that fails). None when the path cannot be resolved.
XEBAPI VDirectory* XebOpenDirectory(const char* path, uint32_t flags);
