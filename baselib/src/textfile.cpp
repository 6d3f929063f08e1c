// CTextFile: a buffered file with a 4096-byte buffer whose line ends are a carriage return and
// a line feed on disk and a bare line feed in memory.
#include "textfile.h"

#include "baselib/readable.h"

#include <new>
#include <string.h>

CTextFile* CTextFile::Wrap(VFile* file, bool append) {
    CBufferedFile* buffered = CBufferedFile::Wrap(file, 4096, append);
    if (!buffered) return nullptr;
    CTextFile* text = new (std::nothrow) CTextFile(buffered);
    if (!text) buffered->Destroy();
    return text;
}

void CTextFile::Destroy() {
    file_->Destroy();
    delete this;
}

// The next byte that is not a carriage return: 1 when one was read, 0 at the end, or
// XEB_READ_ERROR.
uint32_t CTextFile::NextByte(char* byte) {
    for (;;) {
        uint32_t got = file_->Read(byte, 1);
        if (got != 1 || *byte != '\r') return got;
    }
}

uint32_t CTextFile::Read(void* buffer, uint32_t n) {
    if (n && !XebWritable(buffer, n)) return XEB_READ_ERROR;
    char* to = static_cast<char*>(buffer);
    uint32_t stored = 0;
    while (stored < n) {
        uint32_t got = NextByte(to + stored);
        if (got == XEB_READ_ERROR) return got;
        if (got == 0) break;
        ++stored;
    }
    return stored;
}

bool CTextFile::Write(const void* buffer, uint32_t n) {
    if (n && !XebReadable(buffer, n)) return false;
    const char* text = static_cast<const char*>(buffer);
    const char* end = text + n;
    bool ok = true;
    while (ok && text < end) {
        const char* feed = static_cast<const char*>(memchr(text, '\n', end - text));
        const char* runEnd = feed ? feed : end;
        ok = file_->Write(text, static_cast<uint32_t>(runEnd - text));
        if (ok && feed) ok = file_->Write("\r\n", 2);
        text = feed ? feed + 1 : end;
    }
    return ok;
}

int32_t CTextFile::ReadLine(char* buffer, int32_t n) {
    if (n < 1 || !XebWritable(buffer, n)) return -1;
    int32_t stored = 0;
    while (stored < n - 1) {
        uint32_t got = NextByte(buffer + stored);
        if (got == XEB_READ_ERROR) return -1;
        if (got == 0) break;
        if (buffer[stored++] == '\n') break;
    }
    buffer[stored] = '\0';
    return stored;
}

bool CTextFile::WriteLine(const char* text) {
    if (!XebReadable(text, 1)) return false;
    bool ok = Write(text, static_cast<uint32_t>(strlen(text)));
    return ok && file_->Write("\r\n", 2);
}
