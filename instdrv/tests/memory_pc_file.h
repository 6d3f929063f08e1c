// A PC file in memory for the receive tests, which can be made to fail once a number of bytes
// has been written (the bytes up to the limit are kept, as a full disk would keep them).
#pragma once

#include "../devices/gpsreceivers/pcfilewriter.h"

#include <stdint.h>

class ReceivedFile;

#include <memory>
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
    // A writer that puts its bytes into this file, for a link's seam that hands out writers
    // of its own; the file outlives it.
    std::unique_ptr<PcFileWriter> Writer() {
        struct Forward : PcFileWriter {
            explicit Forward(MemoryPcFile& target) : target(target) {}
            bool Write(const void* bytes, uint32_t count) override { return target.Write(bytes, count); }
            MemoryPcFile& target;
        };
        return std::unique_ptr<PcFileWriter>(new Forward(*this));
    }
    size_t limit = SIZE_MAX;

private:
    std::string bytes_;
};

// A link (or a device) whose receives write into the memory file a test gives it, and into the
// PC file as the link makes it when there is none.
template <class Link>
class MemoryWriterLink : public Link {
public:
    using Link::Link;
    MemoryPcFile* memoryFile = nullptr;

protected:
    std::unique_ptr<PcFileWriter> ReceiveWriter(ReceivedFile& file) override {
        return memoryFile ? memoryFile->Writer() : Link::ReceiveWriter(file);
    }
};

} // namespace instdrv_test
