// The output file of an export.
#include "exportfile.h"

#include "baselib/file.h"

#include <windows.h>

namespace xchange {

ExportFile::ExportFile(const std::string& path) : path_(path) {
    file_ = XebOpenTextFile(path.c_str(), XEB_OPEN_WRITE | XEB_OPEN_CREATE | XEB_OPEN_TRUNCATE);
}

ExportFile::~ExportFile() {
    if (!file_) return;
    file_->Destroy();
    DeleteFileA(path_.c_str());
}

bool ExportFile::WriteLine(const std::string& line) {
    if (!file_ || failed_) return false;
    if (!file_->WriteLine(line.c_str())) failed_ = true;
    return !failed_;
}

bool ExportFile::WriteText(const std::string& text) {
    if (!file_ || failed_) return false;
    if (!file_->Write(text.data(), static_cast<uint32_t>(text.size()))) failed_ = true;
    return !failed_;
}

bool ExportFile::Commit() {
    if (!file_) return false;
    bool written = !failed_ && file_->Flush();
    file_->Destroy();
    file_ = nullptr;
    if (!written) DeleteFileA(path_.c_str());
    return written;
}

} // namespace xchange
