// What an export writes from and to, and how it reports progress: the arguments of
// VExport::Export that the exporters hold while they run.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

class VDB;
class VDBContainerBase;
class VFieldBook;
class VProgress;
class VProject;

namespace xchange {

struct ExportTarget {
    const char* path;
    VDB* database;
    VDBContainerBase* list; // a raw-data list, or a point list of reduced points
    VProject* project;
    VProgress* progress; // may be none
    HWND owner;          // messages go over it
};

// The progress of an export: the count in a text, the value 1 to 100, then 0 and up again.
class ExportProgress {
public:
    ExportProgress(VProgress* progress, const char* format) : progress_(progress), format_(format) {}
    // Counts one record; true when the user asked to cancel.
    bool Step();
    uint32_t Count() const { return count_; }

private:
    VProgress* progress_;
    const char* format_; // with one %u for the count
    uint32_t count_ = 0;
    uint16_t percent_ = 0;
};

} // namespace xchange
