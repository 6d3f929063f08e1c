/*
 * Writes received bytes to Windows file handles: the plain writer borrows its handle, while the
 * one CreatePcFile returns owns its handle and closes it on destruction.
 */
#include "pcfilewriter.h"

bool HandleFileWriter::Write(const void* bytes, uint32_t count) {
    DWORD written = 0;
    // Success alone is not enough; the count must match too.
    return WriteFile(file_, bytes, count, &written, nullptr) && written == count;
}

namespace {

class OwnedFileWriter : public HandleFileWriter {
public:
    explicit OwnedFileWriter(HANDLE file) : HandleFileWriter(file), owned_(file) {}
    ~OwnedFileWriter() override { CloseHandle(owned_); }

private:
    HANDLE owned_;
};

} // namespace

std::unique_ptr<PcFileWriter> CreatePcFile(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::unique_ptr<PcFileWriter>(new OwnedFileWriter(file));
}
