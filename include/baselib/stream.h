// VStream: the byte stream that files, persistent object streams and strings read and write
// through. Slot order is part of the interface.
#pragma once

#include "baselib/xebdefs.h"

// The count Read answers for a read error.
const uint32_t XEB_READ_ERROR = 0xFFFFFFFFu;

class VStream {
public:
    // Bytes read into buffer: 0 at the end, XEB_READ_ERROR on an error.
    virtual uint32_t Read(void* buffer, uint32_t n) = 0;
    virtual bool Write(const void* buffer, uint32_t n) = 0;
};
