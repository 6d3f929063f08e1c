// The VQX57/55 text link's transfer dialogs; see vqxtextdialogs.h.
#include "vqxtextdialogs.h"

#include "dialogport.h"
#include "librarystrings.h"
#include "vqxjobfiles.h"
#include "../../resource.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

const int kMinimumRoom = 1024; // a block goes only while more than this is free
const int kRoomReserve = 10;
const int kCansToFail = 5;
const char kCan = 0x18;
// The most bytes taken from the port at once: what the port's receive queue holds.
const size_t kMostTaken = 2048;

} // namespace

// ---------------------------------------------------------------------------------------------
// The base: the port of its own, in its session.

VQXCommBaseDlg::VQXCommBaseDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : CommBaseDlg(parent, nullptr), settings(deviceSettings) {}

// The session owns the port and port only borrows it, so the pointer is cleared once the session
// has closed it.
VQXCommBaseDlg::~VQXCommBaseDlg() {
    session.Close();
    port = nullptr;
}

// A port that does not open leaves port null and the dialog already ended, so derived set-ups must
// test port after calling this and start no timer.
void VQXCommBaseDlg::SetupWindow() {
    CommBaseDlg::SetupWindow();
    int error = 0;
    session.Adopt(OpenDialogPort(settings, idleWindow, error));
    port = session.Port();
    if (!port) {
        ShowResult(false, PortErrorText(error).c_str());
        return;
    }
    LlcEnableXONXOFF(port, 1);
}

void VQXCommBaseDlg::EndWith(bool succeeded, UINT textId, const char* detail) {
    std::string text = Text(textId);
    if (detail) text += std::string(" ") + detail;
    ShowResult(succeeded, text.c_str());
}

// Reports errno, which callers without a failed C library call set themselves first. It is copied
// at once because loading the text may change it.
void VQXCommBaseDlg::EndWithFileError() {
    const int error = errno;
    char text[200];
    snprintf(text, sizeof text, "%s %s.", Text(IDS_VQX_FILE_ERROR).c_str(), strerror(error));
    ShowResult(false, text);
}

// The cancel is tested first, so a transfer the user stopped is reported as cancelled even when
// the port has an error too.
void VQXCommBaseDlg::EndWithLinkFailure(UINT textId) {
    if (TransferCancelled()) {
        EndWith(false, IDS_TRANSFER_CANCELLED);
        return;
    }
    ShowResult(false, session.WithPortError(Text(textId)).c_str());
}

// ---------------------------------------------------------------------------------------------
// Sending.

VQXSendingDlg::VQXSendingDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : VQXCommBaseDlg(parent, deviceSettings) {}

VQXSendingDlg::~VQXSendingDlg() {
    CloseFile();
}

// The timer starts only once a file is open. A file that failed to open has already shown its
// result.
void VQXSendingDlg::SetupWindow() {
    VQXCommBaseDlg::SetupWindow();
    if (!port) return;
    PlaceGauge();
    HideControl(IDC_SENDING_TEXT_108);
    if (OpenNextFile() == Opened::kFile) StartTimer();
}

// Clearing the pointer makes a second call harmless: Step closes the file at its end or on a
// failure, and the destructor calls this again.
void VQXSendingDlg::CloseFile() {
    if (file_) fclose(file_);
    file_ = nullptr;
}

// Each file is a stream of its own, so the check sum, the byte counts and the CAN count all start
// again here.
VQXSendingDlg::Opened VQXSendingDlg::OpenNextFile() {
    if (!NextSelectedFile()) return Opened::kNone;
    file_ = fopen(path, "rb");
    if (!file_) {
        EndWithFileError();
        return Opened::kFailed;
    }
    fseek(file_, 0, SEEK_END);
    size_ = ftell(file_);
    fseek(file_, 0, SEEK_SET);
    sent_ = 0;
    read_ = 0;
    checkSum = 0;
    canCount_ = 0;
    std::string status = Text(IDS_SENDING) + " " + fileName;
    SetStatus(status.c_str());
    return Opened::kFile;
}

// Takes at most room bytes from the file and adds the frame around them. With room for 2038 bytes,
// a 4000-byte file gives 2038 bytes, then the last 1962 with the trailer. The check sum covers
// only the file's data, not the STX line or trailer added here.
std::string VQXSendingDlg::NextBlock(int room, bool& atEnd) {
    std::string data(size_t(room), '\0');
    const size_t got = fread(&data[0], 1, data.size(), file_);
    data.resize(got);
    const bool firstBlock = read_ == 0;
    // Comparing the bytes read with the size finds the end even when the last read fills the room
    // exactly, so the trailer goes with that data and not in a block of its own.
    read_ += long(got);
    atEnd = got < size_t(room) || read_ >= size_ || feof(file_);
    // An ETX in the file ends its data there, whatever follows.
    const size_t etx = data.find(kVqxEtx);
    if (etx != std::string::npos) {
        data.resize(etx);
        atEnd = true;
    }
    std::string block;
    // Only the first block can get the STX line, and only when its data holds no STX already.
    if (firstBlock && data.find(kVqxStx) == std::string::npos) block = std::string{kVqxStx, '\r', '\n'};
    block += data;
    checkSum = AddToVqxCheckSum(checkSum, data.data(), data.size());
    if (atEnd) {
        char trailer[16];
        // The sum has 16 bits, so five digits always hold it: 1234 goes as "01234". ETX, digits,
        // CR and LF make 8 characters.
        snprintf(trailer, sizeof trailer, "%c%05u\r\n", kVqxEtx, unsigned(checkSum));
        block += trailer;
    }
    return block;
}

// Listening before each byte lets a refusal stop the block midway. canCount_ lasts across blocks,
// so CANs heard during earlier blocks of the file count towards the limit.
bool VQXSendingDlg::SendBlock(const std::string& block) {
    std::string heard, none;
    for (char byte : block) {
        if (session.TakeWaiting(heard, kMostTaken) != LinkResult::kDone) return false;
        canCount_ += int(std::count(heard.begin(), heard.end(), kCan));
        if (canCount_ >= kCansToFail) return false;
        if (session.Exchange(LinkRequest::SendOnly().Sending(&byte, 1), none) != LinkResult::kDone)
            return false;
    }
    return true;
}

// One tick sends at most one block. Each path that goes on must reach StartTimer at the end, and
// each path that ends the transfer returns before it.
void VQXSendingDlg::Step() {
    if (!file_ || !port) return;
    if (TransferCancelled()) {
        EndWith(false, IDS_TRANSFER_CANCELLED);
        return;
    }
    const int free = LlcTxPortBufferFree(port);
    // With 1024 bytes or fewer free, the tick sends nothing and only restarts the timer, giving
    // the queue time to drain.
    if (free > kMinimumRoom) {
        bool atEnd = false;
        const std::string block = NextBlock(free - kRoomReserve, atEnd);
        // Drops what came in between blocks, so only bytes heard while a block is going out can
        // count as CANs.
        LlcClearPortRxBuffer(port);
        if (!SendBlock(block)) {
            // Bytes still queued would otherwise go on to the collector after the transfer has
            // failed.
            LlcClearPortTxBuffer(port);
            CloseFile();
            EndWithLinkFailure(IDS_GPS_SEND_ERROR);
            return;
        }
        LlcClearPortRxBuffer(port);
        sent_ += long(block.size());
        // An empty file still sends its frame, so a size of 1 stands in to avoid dividing by zero.
        const long size = size_ > 0 ? size_ : 1;
        // sent_ includes the frame bytes and can pass the file size: 1011 bytes sent for a
        // 1000-byte file would give 101, hence the limit.
        SetProgress(int(std::min(100.0, sent_ * 100.0 / size)));
        if (atEnd) {
            CloseFile();
            // The next file is opened in the same tick, but its first block waits for the next
            // one.
            const Opened next = OpenNextFile();
            if (next == Opened::kNone)
                EndWith(!TransferCancelled(),
                        TransferCancelled() ? IDS_TRANSFER_CANCELLED : IDS_TRANSFER_COMPLETE);
            if (next != Opened::kFile) return;
        }
    }
    StartTimer();
}

// ---------------------------------------------------------------------------------------------
// Receiving.

VQXRecvDlg::VQXRecvDlg(TWindow* parent, DevicePortSettings* deviceSettings, const char* targetPath,
                       bool useJobName)
    : VQXCommBaseDlg(parent, deviceSettings), useJobName_(useJobName),
      targetPath_(targetPath ? targetPath : "") {
    targetFolder_ = VqxTargetFolder(targetPath_);
}

VQXRecvDlg::~VQXRecvDlg() = default; // a job not claimed is discarded with its received file

void VQXRecvDlg::SetupWindow() {
    VQXCommBaseDlg::SetupWindow();
    if (!port) return;
    HideControl(IDC_SENDING_PLACEHOLDER);
    SetStatus(Text(IDS_VQX_WAITING).c_str());
    SetCaption(Text(IDS_RECEIVING).c_str());
    // Old input is dropped before the first step, so an STX left in the queue cannot pass for the
    // start of this stream.
    LlcClearPortRxBuffer(port);
    StartTimer();
}

// Destroying the jobs discards those not claimed. After a successful end the list is already
// empty, so claimed files stay.
void VQXRecvDlg::CleanupWindow() {
    jobs_.clear();
    VQXCommBaseDlg::CleanupWindow();
}

// The phases are tested one after another, not as alternatives, so bytes that arrive together pass
// through all of them in one tick. From "xx", STX, CR, LF, "10...", FindStart leaves CR, LF,
// "10..." and the next phase leaves "10...".
void VQXRecvDlg::Step() {
    if (!port) return;
    if (TransferCancelled()) {
        jobs_.clear();
        EndWith(false, IDS_TRANSFER_CANCELLED);
        return;
    }
    if (!TakeBytes(phase_ == Phase::kAwaitStart)) return;
    if (phase_ == Phase::kAwaitStart && FindStart()) {
        phase_ = Phase::kStartBytes;
        SetStatus(Text(IDS_RECEIVING).c_str());
    }
    if (phase_ == Phase::kStartBytes) {
        // The two bytes behind the STX have no meaning here.
        const size_t dropped = std::min(startBytesLeft_, pending_.size());
        // Only one of the two bytes may have arrived, so the number still to drop is kept for the
        // next tick.
        pending_.erase(0, dropped);
        startBytesLeft_ -= dropped;
        if (startBytesLeft_ == 0) {
            phase_ = Phase::kLines;
            // Counts the STX and the two bytes dropped behind it.
            received_ = 3;
        }
    }
    if (phase_ == Phase::kLines) {
        bool complete = false;
        while (ReadLine(complete)) {
            // False means the result is already shown, so the timer must not start again.
            if (!TakeLine(complete)) return;
            // ReadLine only ever sets this to true. Left standing, it would make the next piece of
            // a long line look finished.
            complete = false;
        }
    }
    StartTimer();
}

// A time-out while the user has yet to start counts as success with no bytes, so Step restarts the
// timer and Cancel is looked at again. In the later phases the same time-out ends the transfer and
// discards the jobs.
bool VQXRecvDlg::TakeBytes(bool waitingForUser) {
    std::string first;
    const LinkResult waited = session.Exchange(LinkRequest::Bytes(1), first);
    if (waited == LinkResult::kTimedOut && waitingForUser) return true; // the user has not started yet
    if (waited != LinkResult::kDone) {
        jobs_.clear();
        EndWithLinkFailure(IDS_ERROR_RECEIVING_BUFFER);
        return false;
    }
    std::string more;
    if (session.TakeWaiting(more, kMostTaken - 1) != LinkResult::kDone) {
        jobs_.clear();
        EndWithLinkFailure(IDS_ERROR_RECEIVING_BUFFER);
        return false;
    }
    pending_ += first + more;
    return true;
}

bool VQXRecvDlg::FindStart() {
    const size_t start = pending_.find(kVqxStx);
    if (start == std::string::npos) {
        // Nothing before the STX is needed, so pending bytes do not pile up during a long wait.
        pending_.clear();
        return false;
    }
    pending_.erase(0, start + 1);
    return true;
}

// line_ never exceeds 2047 bytes, LF included. With line_ empty, an LF at index 2046 still
// completes the line. One at index 2047 does not: the first 2047 bytes go as an unfinished piece
// and the LF follows in the next. Without an LF or a full buffer, the bytes stay in line_ until
// more arrive.
bool VQXRecvDlg::ReadLine(bool& complete) {
    const size_t room = kLineBuffer - 1 - line_.size();
    const size_t lineEnd = pending_.find('\n');
    if (lineEnd != std::string::npos && lineEnd < room) {
        line_.append(pending_, 0, lineEnd + 1);
        pending_.erase(0, lineEnd + 1);
        complete = true;
        return true;
    }
    const size_t moved = std::min(room, pending_.size());
    line_.append(pending_, 0, moved);
    pending_.erase(0, moved);
    return line_.size() >= kLineBuffer - 1;
}
// The first piece decides the kind of the whole line, and lineKind_ keeps it until the piece with
// the LF. Taking the piece by swap empties line_ for the next read.
bool VQXRecvDlg::TakeLine(bool complete) {
    std::string piece;
    piece.swap(line_);
    if (lineKind_ == LineKind::kNone) {
        if (piece[0] == kVqxEtx)
            lineKind_ = LineKind::kEnd;
        else if (piece == "\r\n")
            lineKind_ = LineKind::kEmpty;
        else if (piece.compare(0, 2, "00") == 0)
            lineKind_ = LineKind::kHeader;
        else if (piece.compare(0, 2, "10") == 0)
            lineKind_ = LineKind::kJob;
        else
            lineKind_ = LineKind::kRecord;
        // A new "00" line replaces the header kept so far; further pieces of the same line are
        // added to it.
        if (lineKind_ == LineKind::kHeader) header_.clear();
    } else if (lineKind_ == LineKind::kJob) {
        lineKind_ = LineKind::kRecord; // the rest of a long job line is written as it comes
    }
    // The end line carries the sum and is left out of it. Empty and header lines count, though
    // they are not written to a job here.
    if (lineKind_ != LineKind::kEnd) checkSum = AddToVqxCheckSum(checkSum, piece.data(), piece.size());
    received_ += long(piece.size());
    if (complete) {
        ++records_;
        char counter[64];
        snprintf(counter, sizeof counter, "%s %d", Text(IDS_RECORD_PREFIX).c_str(), records_);
        SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_108, counter);
    }
    // Kept before the reset below, because the switch still needs the kind of this piece.
    const LineKind kind = lineKind_;
    if (complete) lineKind_ = LineKind::kNone;
    switch (kind) {
    case LineKind::kEmpty:
        return true;
    case LineKind::kHeader:
        // Only stored here; StartJob writes it at the top of each job opened afterwards.
        header_ += piece;
        return true;
    case LineKind::kJob:
        // The job line counts as record 1, so the next complete line shows 2.
        records_ = 1;
        if (!StartJob(VqxJobNameOf(piece))) return false;
        return WriteToJob(piece);
    case LineKind::kEnd:
        if (complete) {
            // FinishTransfer reads the number from line_, which the swap above has emptied.
            line_ = piece;
            FinishTransfer();
            return false;
        }
        // An end line that fills the line buffer is no end line of a collector.
        jobs_.clear();
        EndWith(false, IDS_ERROR_RECEIVING_BUFFER);
        return false;
    default:
        // Records before any job line open a job file as an unnamed job would.
        if (jobs_.empty() && !StartJob(std::string())) return false;
        return WriteToJob(piece);
    }
}

// The job joins the list behind the earlier ones, which stay unclaimed until the end line. The
// chosen target path serves the first job only, and only when job names are not to be used.
bool VQXRecvDlg::StartJob(const std::string& jobName) {
    if (!jobs_.empty()) firstJob_ = false;
    const std::string shown = Text(IDS_VQX_RECEIVING_JOB) + " " + jobName;
    SetStatus(shown.c_str());
    std::vector<std::string> taken;
    // The targets of the jobs held so far go along to the choice of the new path.
    for (const auto& job : jobs_)
        taken.push_back(job->Target());
    jobPath_ = (!useJobName_ && firstJob_) ? targetPath_ : VqxJobFilePath(targetFolder_, jobName, taken);
    if (jobPath_.empty()) {
        jobs_.clear();
        // No C library call failed here, so errno is set for the message.
        errno = ENAMETOOLONG;
        EndWithFileError();
        return false;
    }
    jobs_.emplace_back(new ReceivedFile(jobPath_.c_str()));
    if (!jobs_.back()->Open()) {
        // The error must be read before the list is cleared, which destroys the file object.
        errno = VqxErrnoOf(jobs_.back()->Error());
        jobs_.clear();
        EndWithFileError();
        return false;
    }
    return header_.empty() || WriteToJob(header_);
}

// Writes to the last job in the list. A failure discards every job of the stream, not just this
// one, and ends the transfer.
bool VQXRecvDlg::WriteToJob(const std::string& bytes) {
    if (jobs_.empty() || !jobs_.back()->Write(bytes.data(), uint32_t(bytes.size()))) {
        errno = jobs_.empty() ? EBADF : VqxErrnoOf(jobs_.back()->Error());
        jobs_.clear();
        EndWithFileError();
        return false;
    }
    return true;
}

// The end line: the answer to the collector, the note line of a bad number, and every job of
// the stream claimed.
void VQXRecvDlg::FinishTransfer() {
    // Reads the digits behind the ETX up to the CR: "01234" gives 1234, and no digits give 0.
    const unsigned long number = strtoul(line_.c_str() + 1, nullptr, 10);
    // A number of 0 counts as verified without a comparison.
    const bool verified = number == 0 || uint16_t(number) == checkSum;
    const std::string answer = Text(verified ? IDS_VQX_CHECKSUM_VERIFIED : IDS_VQX_BAD_CHECKSUM);
    // The note goes into the last job only and must be written before the jobs are claimed. A bad
    // number does not fail the transfer.
    if (!verified && !jobs_.empty()) {
        char note[160];
        snprintf(note, sizeof note, "13NMWarning: %s Internal: %05u VQX: %05u\r\n", answer.c_str(),
                 unsigned(checkSum), unsigned(uint16_t(number)));
        if (!WriteToJob(note)) return;
    }
    std::string none;
    session.Exchange(LinkRequest::SendOnly().Sending(answer.data(), answer.size()), none);
    for (const auto& job : jobs_) {
        // Jobs are claimed in stream order, and each target is listed in jobFiles_ only after its
        // claim succeeded.
        if (!job->Commit()) {
            errno = VqxErrnoOf(job->Error());
            jobs_.clear();
            EndWithFileError();
            return;
        }
        jobFiles_.push_back(job->Target());
    }
    jobs_.clear();
    EndWith(true, IDS_TRANSFER_COMPLETE);
}
