// CTextFile: a text file over a buffered file it owns, which serves every operation but the
// reads and writes.
#pragma once

#include "bufferedfile.h"

class CTextFile final : public VTextFile {
public:
    // Wraps file (owned from then on; destroyed when the wrapper cannot be made).
    static CTextFile* Wrap(VFile* file, bool append);

    uint32_t Read(void* buffer, uint32_t n) override;
    bool Write(const void* buffer, uint32_t n) override;
    void Destroy() override;
    bool IsEof() override { return file_->IsEof(); }
    uint32_t GetType() override { return XEB_TYPE_TEXT_FILE; }
    bool Flush() override { return file_->Flush(); }
    const char* GetPath() override { return file_->GetPath(); }
    uint32_t GetSize() override { return file_->GetSize(); }
    const char* GetName() override { return file_->GetName(); }
    bool Rewind() override { return file_->Rewind(); }
    bool Seek(uint32_t position) override { return file_->Seek(position); }
    uint32_t Tell() override { return file_->Tell(); }
    bool Truncate() override { return file_->Truncate(); }
    uint32_t GetBufferSize() override { return file_->GetBufferSize(); }
    bool SetBufferSize(uint32_t n) override { return file_->SetBufferSize(n); }
    int32_t ReadLine(char* buffer, int32_t n) override;
    bool WriteLine(const char* text) override;

private:
    explicit CTextFile(CBufferedFile* file) : file_(file) {}

    uint32_t NextByte(char* byte);

    CBufferedFile* file_;
};
