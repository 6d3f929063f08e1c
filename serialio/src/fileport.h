// FilePort: a port simulated on a pair of files, for feeding scripted input to a protocol
// and capturing what it sends.
//
// The input is read as text: every carriage return is dropped and a Ctrl-Z byte ends it. The
// output is written as it is. Lines are written with a carriage return and line feed, and read
// up to a line feed, so what one file port writes another reads back line for line.
#pragma once

#include "portbase.h"

namespace serialio {

class FilePort final : public PortBase {
public:
    int IsFilePort() override { return 1; }
    void Close() override;
    int ByteAvailable() override;
    int SendBreak(uint32_t milliseconds) override { return 1; }
    int PeekByte(unsigned char* byte) override;
    int GetByte(unsigned char* byte) override;
    int SendByte(int byte) override;
    int SendLine(const char* text) override;
    int GetLine(char* buffer, int size) override;
    int GetBuffer(unsigned char* buffer, int count) override;
    int SendBuffer(const unsigned char* data, int count) override;

    // Opens both files: 0, or the run-time library's error number (errno) of the failure.
    int Open(const char* inputPath, const char* outputPath);

private:
    // The next input byte after dropped carriage returns; false at the end of the input.
    bool ReadInput(unsigned char* byte);
    bool Write(const void* data, unsigned length);

    int input_ = -1; // run-time library file descriptors; -1 when not open
    int output_ = -1;
};

// Opens a file port: the handle, or null when a path is missing or a file cannot be opened.
__CDB* OpenFilePort(const char* inputPath, const char* outputPath);

} // namespace serialio
