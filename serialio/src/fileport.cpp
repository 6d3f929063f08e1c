// FilePort: byte, line and buffer operations on an input file and an output file.
#include "fileport.h"

#include "portlist.h"

#include <errno.h>
#include <stdio.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>
#include <sys/stat.h>
#include <new>

namespace serialio {
namespace {

const unsigned char kEndOfInput = 0x1A; // Ctrl-Z

} // namespace

int FilePort::Open(const char* inputPath, const char* outputPath) {
    input_ = _open(inputPath, _O_RDONLY | _O_BINARY);
    if (input_ < 0) return errno;
    output_ = _open(outputPath, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (output_ < 0) return errno;
    return 0;
}

void FilePort::Close() {
    if (input_ >= 0) _close(input_);
    if (output_ >= 0) _close(output_);
    input_ = output_ = -1;
}

bool FilePort::ReadInput(unsigned char* byte) {
    if (input_ < 0) return false;
    for (;;) {
        unsigned char next;
        if (_read(input_, &next, 1) != 1) return false;
        if (next == '\r') continue;
        if (next == kEndOfInput) {
            // The input ends here for every later read too.
            _lseek(input_, -1, SEEK_CUR);
            return false;
        }
        *byte = next;
        return true;
    }
}

bool FilePort::Write(const void* data, unsigned length) {
    if (output_ < 0) return false;
    return length == 0 || _write(output_, data, length) == static_cast<int>(length);
}

int FilePort::PeekByte(unsigned char* byte) {
    if (input_ < 0) return 0;
    long position = _lseek(input_, 0, SEEK_CUR);
    bool read = ReadInput(byte);
    _lseek(input_, position, SEEK_SET);
    return read ? 1 : 0;
}

int FilePort::ByteAvailable() {
    // A byte waits only when one can be read: past the end of the input none does.
    unsigned char byte;
    return PeekByte(&byte);
}

int FilePort::GetByte(unsigned char* byte) {
    return ReadInput(byte) ? 1 : 0;
}

int FilePort::SendByte(int byte) {
    unsigned char value = static_cast<unsigned char>(byte);
    return Write(&value, 1) ? 1 : 0;
}

int FilePort::SendLine(const char* text) {
    if (!Write(text, static_cast<unsigned>(strlen(text)))) return 0;
    return Write("\r\n", 2) ? 1 : 0;
}

int FilePort::GetLine(char* buffer, int size) {
    if (size <= 0) return 0;
    int stored = 0;
    unsigned char byte;
    while (stored < size - 1) {
        if (!ReadInput(&byte) || byte == '\n') break;
        buffer[stored++] = static_cast<char>(byte);
    }
    // A line that fills the buffer exactly still has its line end taken with it; a longer
    // one leaves its rest for the next read.
    if (stored == size - 1 && PeekByte(&byte) && byte == '\n') ReadInput(&byte);
    buffer[stored] = '\0';
    return stored;
}

int FilePort::GetBuffer(unsigned char* buffer, int count) {
    for (int i = 0; i < count; ++i) {
        if (!ReadInput(buffer + i)) return 0; // the bytes read so far stay in the buffer
    }
    return 1;
}

int FilePort::SendBuffer(const unsigned char* data, int count) {
    return Write(data, static_cast<unsigned>(count)) ? 1 : 0;
}

__CDB* OpenFilePort(const char* inputPath, const char* outputPath) {
    if (!inputPath || !outputPath) return nullptr;
    FilePort* port = new (std::nothrow) FilePort;
    if (!port) return nullptr;
    LinkPort(port);
    int error = port->Open(inputPath, outputPath);
    if (error != 0) {
        port->parameters.error = error;
        port->Close();
        DestroyPort(port);
        return nullptr;
    }
    return port->Handle();
}

} // namespace serialio
