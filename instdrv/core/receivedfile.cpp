// The PC file of one receive; see receivedfile.h.
#include "instdrv/receivedfile.h"

namespace {

// Collects received bytes in a temporary file beside the target and puts it in the target's place
// only on Commit. Open creates the temporary file, Write fills it, Arrived counts the bytes
// reported by the caller, and Check compares that count with the listed size. Until Commit
// succeeds an existing target is untouched, and the destructor deletes whatever was not committed.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    // "C:\name": the root keeps its backslash.
    return path.substr(0, slash == 2 && path[1] == ':' ? slash + 1 : slash);
}

} // namespace

ReceivedFile::ReceivedFile(const char* target, uint64_t listedSize)
    : target_(target ? target : ""), listed_(listedSize) {}

ReceivedFile::~ReceivedFile() {
    if (!committed_) Discard();
}

bool ReceivedFile::Open() {
    Discard();
    committed_ = false;
    arrived_ = 0;
    if (target_.empty()) {
        error_ = ERROR_INVALID_NAME;
        return false;
    }
    char partial[MAX_PATH] = {};
    // The 0 makes Windows pick an unused name and create the file. It lies in the target's folder
    // because Commit's move has no MOVEFILE_COPY_ALLOWED and would fail across volumes.
    if (!GetTempFileNameA(FolderOf(target_).c_str(), "rcv", 0, partial)) {
        error_ = GetLastError();
        return false;
    }
    partial_ = partial;
    file_ = CreateFileA(partial, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        error_ = GetLastError();
        DeleteFileA(partial);
        partial_.clear();
        return false;
    }
    return true;
}

bool ReceivedFile::Write(const void* bytes, uint32_t count) {
    if (file_ == INVALID_HANDLE_VALUE) return false;
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(file_, next, count, &written, nullptr) || written == 0) {
            error_ = GetLastError();
            // A write that succeeds with 0 bytes may leave no error code, and the caller still
            // needs one.
            if (error_ == 0) error_ = ERROR_DISK_FULL;
            return false;
        }
        next += written;
        count -= written;
    }
    return true;
}

bool ReceivedFile::ReleaseForWriter() {
    // The handle was opened without sharing, so another writer can open the partial file only once
    // it is closed.
    CloseFile();
    return !partial_.empty();
}

bool ReceivedFile::Arrived(uint64_t bytes) {
    arrived_ += bytes;
    // With 100 listed, 60 bytes and then 50 give 110 and false.
    return listed_ == kUnlisted || arrived_ <= listed_;
}

ReceivedFile::Verdict ReceivedFile::Check() const {
    if (listed_ == kUnlisted || arrived_ == listed_) return Verdict::kWhole;
    return arrived_ < listed_ ? Verdict::kShort : Verdict::kLong;
}

void ReceivedFile::CloseFile() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

bool ReceivedFile::Commit(bool keepCut) {
    if (committed_) return true;
    if (partial_.empty() || (!keepCut && Check() != Verdict::kWhole)) {
        Discard();
        return false;
    }
    // The unshared handle would block the move.
    CloseFile();
    if (!MoveFileExA(partial_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error_ = GetLastError();
        Discard();
        return false;
    }
    partial_.clear();
    committed_ = true;
    return true;
}

void ReceivedFile::Discard() {
    CloseFile();
    if (!partial_.empty()) DeleteFileA(partial_.c_str());
    partial_.clear();
}
