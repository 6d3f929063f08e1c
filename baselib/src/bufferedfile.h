// CBufferedFile: a file read and written through a buffer of its own, over a plain file it
// owns.
#pragma once

#include "baselib/file.h"

class CBufferedFile final : public VBufferedFile {
public:
    // Wraps file (owned from then on; destroyed when the wrapper cannot be made).
    static CBufferedFile* Wrap(VFile* file, uint32_t bufferSize, bool append);

    uint32_t Read(void* buffer, uint32_t n) override;
    bool Write(const void* buffer, uint32_t n) override;
    void Destroy() override;
    bool IsEof() override;
    uint32_t GetType() override { return XEB_TYPE_BUFFERED_FILE; }
    bool Flush() override;
    const char* GetPath() override { return file_->GetPath(); }
    uint32_t GetSize() override;
    const char* GetName() override { return file_->GetName(); }
    bool Rewind() override { return Seek(0); }
    bool Seek(uint32_t position) override;
    uint32_t Tell() override { return position_; }
    bool Truncate() override;
    uint32_t GetBufferSize() override { return bufferSize_; }
    bool SetBufferSize(uint32_t n) override;

private:
    CBufferedFile(VFile* file, char* buffer, uint32_t bufferSize, bool append)
        : file_(file), buffer_(buffer), bufferSize_(bufferSize), append_(append) {}
    ~CBufferedFile();

    bool WriteInPlace(const char* from, uint32_t n);
    bool WriteOut();
    bool Settle();
    bool StartWriting();
    uint32_t ReadDirect(char* to, uint32_t n);
    uint32_t Refill();

    // In read mode the buffer holds the file's bytes from position_ - readPos_ to
    // position_ + held_, and the plain file stands at position_ + held_. In write mode it holds
    // held_ bytes that belong before position_ (at the end of the file when appending), and
    // the plain file stands where they go.
    VFile* file_;
    char* buffer_;
    uint32_t bufferSize_;
    uint32_t readPos_ = 0;
    uint32_t held_ = 0;
    uint32_t position_ = 0;
    bool append_;
    bool writing_ = false;
    bool atEnd_ = false;
};
