// The output file of an export.
#include "exportfile.h"

#include "baselib/file.h"

#include <windows.h>

#include <algorithm>

namespace xchange {

namespace {

// The bytes left for all export files of the process together: it runs down from file to file and
// is not reset when one closes. A negative value means no limit.
int64_t gSpace = -1;

// The folder of a path (".", the current folder, when it names none).
std::string FolderOf(const std::string& path) {
    // "C:\out\a.txt" gives "C:\out" and "C:a.txt" gives "C:". A root keeps its slash, so
    // "C:\a.txt" gives "C:\", because a bare "C:" would mean the current folder of that drive.
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    return slash == 0 || (slash == 2 && path[1] == ':') ? path.substr(0, slash + 1) : path.substr(0, slash);
}

} // namespace

void SetExportSpace(int64_t bytes) {
    gSpace = bytes;
}

ExportFile::ExportFile(const std::string& path) : path_(path) {
    char temporary[MAX_PATH];
    // With 0 as its number, GetTempFileNameA creates the file as well as naming it, so it has to
    // be deleted below when it cannot be opened.
    if (path.empty() || !GetTempFileNameA(FolderOf(path).c_str(), "exp", 0, temporary)) return;
    temporary_ = temporary;
    file_ = XebOpenTextFile(temporary, XEB_OPEN_WRITE | XEB_OPEN_CREATE | XEB_OPEN_TRUNCATE);
    if (!file_) DeleteFileA(temporary);
}

ExportFile::~ExportFile() {
    // Commit clears file_, so only an uncommitted file gets here. It is closed before it is
    // deleted, since Windows normally refuses to delete an open file.
    if (!file_) return;
    file_->Destroy();
    DeleteFileA(temporary_.c_str());
}

bool ExportFile::Write(const char* bytes, uint32_t count, bool lineEnd) {
    if (!file_ || failed_) return false;
    // Counts the bytes as they land on disk: "a\nb" with a line end needs 3 + 2 + 1 = 6, since the
    // inner line feed gains a carriage return.
    int64_t needed = count + (lineEnd ? 2 : 0) + std::count(bytes, bytes + count, '\n');
    if (gSpace >= 0) {
        if (needed > gSpace) {
            gSpace = 0;
            failed_ = true;
            return false;
        }
        gSpace -= needed;
    }
    if (lineEnd) {
        if (!file_->WriteLine(std::string(bytes, count).c_str())) failed_ = true;
    } else if (!file_->Write(bytes, count)) {
        failed_ = true;
    }
    return !failed_;
}

bool ExportFile::WriteLine(const std::string& line) {
    return Write(line.data(), static_cast<uint32_t>(line.size()), true);
}

bool ExportFile::WriteText(const std::string& text) {
    return Write(text.data(), static_cast<uint32_t>(text.size()), false);
}

bool ExportFile::Commit() {
    if (!file_) return false;
    // The flush brings out a write error that buffering had held back, while the old output is
    // still untouched. The file must then be closed before it can be renamed.
    bool written = !failed_ && file_->Flush();
    file_->Destroy();
    file_ = nullptr;
    if (written) written = MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!written) DeleteFileA(temporary_.c_str());
    return written;
}

} // namespace xchange
