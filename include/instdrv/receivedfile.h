// ReceivedFile: the PC file of one receive, which is claimed as received only when the receive
// is whole. Every link writes a received file through it.
//
// The bytes go to a file of a name of its own in the target's folder (made with
// GetTempFileName, prefix "rcv", so never a name the user chose or an instrument sent); Commit
// puts it in the target's place, replacing a file there only now that the new one is whole. A
// receive that fails, is cancelled, or ends short or long of the size the instrument listed
// for the file is not committed, and its partial file is deleted (Discard, or the destructor):
// no cut file is ever left under the target's name, and a target that the user agreed to
// overwrite keeps its old contents when the receive fails.
//
// The listed size is compared with the bytes the instrument delivered for the file (Arrived),
// which a link counts itself: they are the PC bytes for a file copied byte for byte, but not
// for a link that turns records into lines. Arrived refuses at once the byte that goes beyond
// the listing, so that an instrument that never stops sending is stopped there.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

class ReceivedFile {
public:
    enum class Verdict { kWhole, kShort, kLong };
    // No size listed: any length is whole.
    static const uint64_t kUnlisted = ~uint64_t(0);

    explicit ReceivedFile(const char* target, uint64_t listedSize = kUnlisted);
    // Discards the file unless it was committed.
    ~ReceivedFile();
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;

    // Makes the partial file: false (with GetLastError's code in Error) when it cannot be made.
    bool Open();
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    // The partial file, for a writer of the link's own; INVALID_HANDLE_VALUE when not open.
    HANDLE Handle() const { return file_; }
    // True when all count bytes reached the file.
    bool Write(const void* bytes, uint32_t count);
    // Closes the partial file and keeps it, for a writer that opens it by PartialPath itself (a
    // transfer engine with a file of its own); the link then gives Arrived what it wrote, and
    // Commit and Discard work on the file as before. False when there is no partial file.
    bool ReleaseForWriter();

    // The instrument's bytes of the file, as they arrive: false once more came than listed.
    bool Arrived(uint64_t bytes);
    uint64_t ArrivedBytes() const { return arrived_; }
    uint64_t ListedSize() const { return listed_; }
    Verdict Check() const;

    // Whole: closes the file and moves it onto the target (true). Short, long, or a move that
    // fails: the partial file is deleted (false). Either way the receive is over. keepCut: the
    // user was told that the file is cut and chose to keep it; it is moved as it is.
    bool Commit(bool keepCut = false);
    // Closes and deletes the partial file; nothing is left of the receive.
    void Discard();
    bool Committed() const { return committed_; }
    // The system's code of the last failure of Open, Write or Commit.
    DWORD Error() const { return error_; }
    const std::string& Target() const { return target_; }
    const std::string& PartialPath() const { return partial_; }

private:
    void CloseFile();

    std::string target_;
    std::string partial_;
    uint64_t listed_;
    uint64_t arrived_ = 0;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool committed_ = false;
    DWORD error_ = 0;
};
