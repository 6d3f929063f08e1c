#include "pcfilewriter.h"

bool HandleFileWriter::Write(const void* bytes, uint32_t count) {
    DWORD written = 0;
    return WriteFile(file_, bytes, count, &written, nullptr) && written == count;
}
