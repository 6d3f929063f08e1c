// PortBase: the port object behind every handle of the serial port library, either a COM
// port (CommPort) or a port simulated on a pair of files (FilePort).
#pragma once

#include "serialio/llc.h"

#include <stdint.h>

namespace serialio {

class PortBase {
public:
    PortBase* next = nullptr; // list of open ports, newest first
    PortBase* previous = nullptr;
    int32_t status = 0;            // result of the current call; never handed out
    LlcPortParams parameters = {}; // error: the port's last error, sticky

    PortBase() = default;
    PortBase(const PortBase&) = delete;
    PortBase& operator=(const PortBase&) = delete;

    virtual int IsFilePort() = 0;
    virtual void Close() = 0;
    virtual int ByteAvailable() = 0;
    virtual int SendBreak(uint32_t milliseconds) = 0;
    virtual int PeekByte(unsigned char* byte) = 0;
    virtual int GetByte(unsigned char* byte) = 0;
    virtual int SendByte(int byte) = 0;
    virtual int SendLine(const char* text) = 0;
    virtual int GetLine(char* buffer, int size) = 0;
    virtual int GetBuffer(unsigned char* buffer, int count) = 0;
    virtual int SendBuffer(const unsigned char* data, int count) = 0;
    virtual ~PortBase() = default;

    __CDB* Handle() { return reinterpret_cast<__CDB*>(this); }

    // The status takes the code; a negative code also becomes the last error.
    void Record(int code) {
        status = code;
        if (code < 0) parameters.error = code;
    }
};

} // namespace serialio
