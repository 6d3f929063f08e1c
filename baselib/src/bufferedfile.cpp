// CBufferedFile: reads fill the buffer a buffer size at a time, and reads of more than a
// buffer go straight to the plain file in whole multiples of the buffer size; writes gather in
// the buffer until it is full. The buffer is written out before reads, seeks, flushes,
// truncation, a change of buffer and destruction, and a failed write-out is reported. Bytes
// that could not be written out stay held, and the operation that needed them out is refused,
// until a later write-out succeeds (after a full disk has room again) or the file is destroyed.
#include "bufferedfile.h"

#include "baselib/readable.h"
#include "baselib/sharedheap.h"

#include <new>
#include <string.h>

CBufferedFile* CBufferedFile::Wrap(VFile* file, uint32_t bufferSize, bool append) {
    char* buffer = bufferSize ? static_cast<char*>(_malloc(bufferSize)) : nullptr;
    CBufferedFile* wrapper =
        buffer ? new (std::nothrow) CBufferedFile(file, buffer, bufferSize, append) : nullptr;
    if (!wrapper) {
        _free(buffer);
        file->Destroy();
        return nullptr;
    }
    wrapper->atEnd_ = file->IsEof();
    return wrapper;
}

CBufferedFile::~CBufferedFile() {
    WriteOut(); // nobody is left to be told of a failure
    file_->Destroy();
    _free(buffer_);
}

void CBufferedFile::Destroy() {
    delete this;
}

// Writes bytes at the plain file's position. A write that fails (perhaps after a part of it)
// puts the plain file back where the bytes go, so a later try writes them in their place.
bool CBufferedFile::WriteInPlace(const char* from, uint32_t n) {
    uint32_t at = file_->Tell();
    if (file_->Write(from, n)) return true;
    file_->Seek(at);
    return false;
}

// Writes the bytes waiting in write mode; the buffer is empty afterwards only when they were
// written.
bool CBufferedFile::WriteOut() {
    if (!writing_ || held_ == 0) return true;
    if (!WriteInPlace(buffer_, held_)) return false;
    held_ = 0;
    return true;
}

// Leaves the buffer empty and the plain file at the logical position: waiting bytes are
// written out, read-ahead bytes dropped. Waiting bytes that cannot be written out leave
// everything as it was.
bool CBufferedFile::Settle() {
    bool ok = true;
    if (writing_) {
        if (!WriteOut()) return false;
        writing_ = false;
        if (append_) position_ = file_->GetSize();
        atEnd_ = position_ >= file_->GetSize();
    } else if (held_) {
        ok = file_->Seek(position_);
    }
    readPos_ = 0;
    held_ = 0;
    return ok;
}

bool CBufferedFile::StartWriting() {
    if (writing_) return true; // the plain file stands where the waiting bytes go
    bool ok = Settle();
    if (append_) position_ = file_->GetSize();
    ok = file_->Seek(position_) && ok;
    writing_ = true;
    return ok;
}

uint32_t CBufferedFile::ReadDirect(char* to, uint32_t n) {
    uint32_t got = file_->Read(to, n);
    if (got == XEB_READ_ERROR) return got;
    position_ += got;
    readPos_ = 0; // what the buffer held lies behind now
    if (got < n) atEnd_ = true;
    return got;
}

uint32_t CBufferedFile::Refill() {
    uint32_t got = file_->Read(buffer_, bufferSize_);
    if (got == XEB_READ_ERROR) return got;
    readPos_ = 0;
    held_ = got;
    if (got == 0) atEnd_ = true;
    return got;
}

uint32_t CBufferedFile::Read(void* buffer, uint32_t n) {
    if (n && !XebWritable(buffer, n)) return XEB_READ_ERROR;
    if (writing_ && !Settle()) return XEB_READ_ERROR;
    if (atEnd_) return 0;
    char* to = static_cast<char*>(buffer);
    uint32_t total = 0;
    while (n > 0) {
        if (held_ == 0 && n > bufferSize_) {
            uint32_t direct = n - n % bufferSize_;
            uint32_t got = ReadDirect(to, direct);
            if (got == XEB_READ_ERROR) return got;
            total += got;
            to += got;
            n -= got;
            if (got < direct) break;
            continue;
        }
        if (held_ == 0) {
            uint32_t got = Refill();
            if (got == XEB_READ_ERROR) return got;
            if (got == 0) break;
        }
        uint32_t take = n < held_ ? n : held_;
        memcpy(to, buffer_ + readPos_, take);
        readPos_ += take;
        held_ -= take;
        position_ += take;
        total += take;
        to += take;
        n -= take;
    }
    return total;
}

bool CBufferedFile::Write(const void* buffer, uint32_t n) {
    if (n && !XebReadable(buffer, n)) return false;
    bool ok = StartWriting();
    const char* from = static_cast<const char*>(buffer);
    while (n > 0) {
        // A full buffer that cannot be written out takes no more bytes.
        if (held_ == bufferSize_ && !WriteOut()) {
            ok = false;
            break;
        }
        if (n > bufferSize_) {
            if (WriteOut() && WriteInPlace(from, n))
                position_ += n;
            else
                ok = false;
            break;
        }
        uint32_t take = bufferSize_ - held_;
        if (take > n) take = n;
        memcpy(buffer_ + held_, from, take);
        held_ += take;
        position_ += take;
        from += take;
        n -= take;
        if (held_ == bufferSize_ && !WriteOut()) {
            ok = false;
            break;
        }
    }
    atEnd_ = true;
    return ok;
}

bool CBufferedFile::IsEof() {
    if (writing_) return position_ >= GetSize();
    if (!atEnd_ && held_ == 0) atEnd_ = position_ >= file_->GetSize();
    return atEnd_;
}

uint32_t CBufferedFile::GetSize() {
    uint32_t size = file_->GetSize();
    if (writing_ && position_ > size) return position_;
    return size;
}

bool CBufferedFile::Seek(uint32_t position) {
    if (position == position_) return true;
    if (!writing_) {
        uint32_t start = position_ - readPos_;
        uint32_t end = position_ + held_;
        if (position >= start && position <= end && end > start) {
            readPos_ = position - start;
            held_ = end - position;
            position_ = position;
            atEnd_ = position >= file_->GetSize();
            return true;
        }
    }
    if (!WriteOut()) return false;
    bool ok = Settle();
    ok = file_->Seek(position) && ok;
    position_ = position;
    atEnd_ = position >= file_->GetSize();
    return ok;
}

bool CBufferedFile::Flush() {
    bool ok = WriteOut();
    return file_->Flush() && ok;
}

bool CBufferedFile::Truncate() {
    if (!WriteOut()) return false;
    bool ok = Settle();
    ok = file_->Seek(position_) && ok;
    ok = file_->Truncate() && ok;
    atEnd_ = true;
    return ok;
}

bool CBufferedFile::SetBufferSize(uint32_t n) {
    char* buffer = n ? static_cast<char*>(_malloc(n)) : nullptr;
    if (!buffer) return false;
    if (!Settle()) {
        _free(buffer);
        return false;
    }
    _free(buffer_);
    buffer_ = buffer;
    bufferSize_ = n;
    return true;
}
