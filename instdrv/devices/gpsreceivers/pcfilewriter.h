// The PC file a receive writes: every write answers whether all its bytes reached the file, so a
// full disk or a lost share fails the receive instead of leaving a short file behind.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>

class PcFileWriter {
public:
    virtual ~PcFileWriter() = default;
    // True when all count bytes were written.
    virtual bool Write(const void* bytes, uint32_t count) = 0;
};

// A file opened by the caller, who keeps and closes the handle.
class HandleFileWriter : public PcFileWriter {
public:
    explicit HandleFileWriter(HANDLE file) : file_(file) {}
    bool Write(const void* bytes, uint32_t count) override;

private:
    HANDLE file_;
};

// The PC file at path, created anew (an existing file is replaced) and closed when the writer
// goes; null when it cannot be created.
std::unique_ptr<PcFileWriter> CreatePcFile(const char* path);
