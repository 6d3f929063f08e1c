// CDosFile: the plain file over an operating-system handle, and the pieces the buffered and
// text files and the directory share with it.
#pragma once

#include "baselib/file.h"

#include <windows.h>

#include <string>

// The part of a path after its last "\" (the whole path when it has none).
const char* XebNameOfPath(const char* path);

class CDosFile final : public VFile {
public:
    // Opens path with the open flags; none as XebOpenFile answers it.
    static CDosFile* Open(const char* path, uint32_t flags);

    uint32_t Read(void* buffer, uint32_t n) override;
    bool Write(const void* buffer, uint32_t n) override;
    void Destroy() override;
    bool IsEof() override;
    uint32_t GetType() override { return XEB_TYPE_FILE; }
    bool Flush() override;
    const char* GetPath() override { return path_.c_str(); }
    uint32_t GetSize() override;
    const char* GetName() override { return XebNameOfPath(path_.c_str()); }
    bool Rewind() override { return Seek(0); }
    bool Seek(uint32_t position) override;
    uint32_t Tell() override;
    bool Truncate() override;

private:
    CDosFile(const char* path, HANDLE handle, uint32_t flags) : path_(path), handle_(handle), flags_(flags) {}
    ~CDosFile();

    // Whether the handle's position is at or past the end of the file.
    bool PositionAtEnd() { return Tell() >= GetSize(); }

    std::string path_;
    HANDLE handle_;
    uint32_t flags_;
    bool atEnd_ = false;
    bool sizeKnown_ = false;
    uint32_t size_ = 0;
};
