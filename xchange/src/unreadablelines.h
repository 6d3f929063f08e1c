// Lines of an input file that cannot be read, refused the same way by every importer of
// data-collector lines (the data-collector and the memory-card importers): the first such
// line of a file raises a question over the owner window that names the file, the line and
// why it cannot be read. Going on leaves that line out, and every later line of the file
// that cannot be read; not going on backs the whole file out, so nothing of it is imported.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

namespace xchange {

class UnreadableLines {
public:
    UnreadableLines(HWND owner, const char* path) : owner_(owner), path_(path ? path : "") {}

    // True when the line is to be left out and the file read on; false when the file must be
    // backed out. Asks only for the first line of the file.
    bool LeaveOut(uint32_t lineNumber, const std::string& reason);
    // The lines left out so far.
    uint32_t LeftOut() const { return leftOut_; }

private:
    HWND owner_;
    std::string path_;
    bool asked_ = false;
    bool goOn_ = false;
    uint32_t leftOut_ = 0;
};

// The reason texts of the string table, filled in.
std::string ReasonText(unsigned id, ...);

} // namespace xchange
