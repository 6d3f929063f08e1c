// A PC file in memory for the receive tests, which can be made to fail once a number of bytes
// has been written (the bytes up to the limit are kept, as a full disk would keep them).
#pragma once

#include "../devices/gpsreceivers/pcfilewriter.h"

#include <stdint.h>

#include <string>

namespace instdrv_test {

class MemoryPcFile : public PcFileWriter {
public:
    bool Write(const void* bytes, uint32_t count) override {
        if (bytes_.size() + count > limit) {
            bytes_.append(static_cast<const char*>(bytes), limit - bytes_.size());
            return false;
        }
        bytes_.append(static_cast<const char*>(bytes), count);
        return true;
    }
    const std::string& Bytes() const { return bytes_; }
    size_t limit = SIZE_MAX;

private:
    std::string bytes_;
};

} // namespace instdrv_test
