// The VQX57/55 text link's transfer dialogs; see vqxtextdialogs.h.
#include "vqxtextdialogs.h"

#include "dialogport.h"
#include "instdrv/transfercancel.h"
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

void DrainReceived(__CDB* port) {
    LlcClearPortRxBuffer(port);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The base: the port of its own.

VQXCommBaseDlg::VQXCommBaseDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : CommBaseDlg(parent, nullptr), settings(deviceSettings) {}

VQXCommBaseDlg::~VQXCommBaseDlg() {
    if (port) LlcClosePort(port);
    port = nullptr;
}

void VQXCommBaseDlg::SetupWindow() {
    CommBaseDlg::SetupWindow();
    int error = 0;
    port = OpenDialogPort(settings, idleWindow, error);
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

void VQXCommBaseDlg::EndWithFileError() {
    const int error = errno;
    char text[200];
    snprintf(text, sizeof text, "%s %s.", Text(IDS_VQX_FILE_ERROR).c_str(), strerror(error));
    ShowResult(false, text);
}

// ---------------------------------------------------------------------------------------------
// Sending.

VQXSendingDlg::VQXSendingDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : VQXCommBaseDlg(parent, deviceSettings) {}

VQXSendingDlg::~VQXSendingDlg() {
    CloseFile();
}

void VQXSendingDlg::SetupWindow() {
    VQXCommBaseDlg::SetupWindow();
    if (!port) return;
    PlaceGauge();
    HideControl(IDC_SENDING_TEXT_108);
    if (OpenNextFile() == Opened::kFile) StartTimer();
}

void VQXSendingDlg::CloseFile() {
    if (file_) fclose(file_);
    file_ = nullptr;
}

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

std::string VQXSendingDlg::NextBlock(int room, bool& atEnd) {
    std::string data(size_t(room), '\0');
    const size_t got = fread(&data[0], 1, data.size(), file_);
    data.resize(got);
    const bool firstBlock = read_ == 0;
    read_ += long(got);
    atEnd = got < size_t(room) || read_ >= size_ || feof(file_);
    // An ETX in the file ends its data there, whatever follows.
    const size_t etx = data.find(kVqxEtx);
    if (etx != std::string::npos) {
        data.resize(etx);
        atEnd = true;
    }
    std::string block;
    if (firstBlock && data.find(kVqxStx) == std::string::npos) block = std::string{kVqxStx, '\r', '\n'};
    block += data;
    checkSum = AddToVqxCheckSum(checkSum, data.data(), data.size());
    if (atEnd) {
        char trailer[16];
        snprintf(trailer, sizeof trailer, "%c%05u\r\n", kVqxEtx, unsigned(checkSum));
        block += trailer;
    }
    return block;
}

bool VQXSendingDlg::SendBlock(const std::string& block) {
    for (char byte : block) {
        unsigned char heard = 0;
        while (LlcByteAvailable(port) > 0 && LlcGetByte(port, &heard))
            if (char(heard) == kCan) ++canCount_;
        if (canCount_ >= kCansToFail || !LlcSendByteTimed(port, uint8_t(byte))) return false;
    }
    return true;
}

void VQXSendingDlg::Step() {
    if (!file_ || !port) return;
    if (TransferCancelFlag) {
        EndWith(false, IDS_TRANSFER_CANCELLED);
        return;
    }
    const int free = LlcTxPortBufferFree(port);
    if (free > kMinimumRoom) {
        bool atEnd = false;
        const std::string block = NextBlock(free - kRoomReserve, atEnd);
        DrainReceived(port);
        if (!SendBlock(block)) {
            LlcClearPortTxBuffer(port);
            CloseFile();
            EndWith(false, IDS_GPS_SEND_ERROR);
            return;
        }
        DrainReceived(port);
        sent_ += long(block.size());
        const long size = size_ > 0 ? size_ : 1;
        SetProgress(int(std::min(100.0, sent_ * 100.0 / size)));
        if (atEnd) {
            CloseFile();
            const Opened next = OpenNextFile();
            if (next == Opened::kNone)
                EndWith(TransferCancelFlag == 0,
                        TransferCancelFlag ? IDS_TRANSFER_CANCELLED : IDS_TRANSFER_COMPLETE);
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

VQXRecvDlg::~VQXRecvDlg() {
    CloseJob();
}

void VQXRecvDlg::SetupWindow() {
    VQXCommBaseDlg::SetupWindow();
    if (!port) return;
    HideControl(IDC_SENDING_PLACEHOLDER);
    SetStatus(Text(IDS_VQX_WAITING).c_str());
    SetCaption(Text(IDS_RECEIVING).c_str());
    DrainReceived(port);
    StartTimer();
}

void VQXRecvDlg::CloseJob() {
    if (job_) fclose(job_);
    job_ = nullptr;
}

void VQXRecvDlg::Step() {
    if (!port) return;
    if (TransferCancelFlag) {
        CloseJob();
        EndWith(false, IDS_TRANSFER_CANCELLED);
        return;
    }
    if (received_ == 0) {
        unsigned char byte = 0;
        if (LlcByteAvailable(port) > 0 && LlcGetByte(port, &byte) && byte == uint8_t(kVqxStx)) {
            unsigned char dropped = 0;
            LlcGetByteTimed(port, &dropped);
            LlcGetByteTimed(port, &dropped);
            received_ = 3;
            SetStatus(Text(IDS_RECEIVING).c_str());
        }
        StartTimer();
        return;
    }
    bool complete = false;
    if (ReadLine(complete) && !TakeLine(complete)) return;
    StartTimer();
}

bool VQXRecvDlg::ReadLine(bool& complete) {
    unsigned char byte = 0;
    while (line_.size() < kLineBuffer - 1 && LlcByteAvailable(port) > 0 && LlcGetByte(port, &byte)) {
        line_ += char(byte);
        if (byte == '\n') {
            complete = true;
            return true;
        }
    }
    return line_.size() >= kLineBuffer - 1;
}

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
        if (lineKind_ == LineKind::kHeader) header_.clear();
    } else if (lineKind_ == LineKind::kJob) {
        lineKind_ = LineKind::kRecord; // the rest of a long job line is written as it comes
    }
    if (lineKind_ != LineKind::kEnd) checkSum = AddToVqxCheckSum(checkSum, piece.data(), piece.size());
    received_ += long(piece.size());
    if (complete) {
        ++records_;
        char counter[64];
        snprintf(counter, sizeof counter, "%s %d", Text(IDS_RECORD_PREFIX).c_str(), records_);
        SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_108, counter);
    }
    const LineKind kind = lineKind_;
    if (complete) lineKind_ = LineKind::kNone;
    switch (kind) {
    case LineKind::kEmpty:
        return true;
    case LineKind::kHeader:
        header_ += piece;
        return true;
    case LineKind::kJob:
        records_ = 1;
        if (!StartJob(VqxJobNameOf(piece))) return false;
        return WriteToJob(piece);
    case LineKind::kEnd:
        if (complete) {
            line_ = piece;
            FinishTransfer();
            return false;
        }
        line_ = piece; // keep reading the end line
        lineKind_ = LineKind::kNone;
        return true;
    default:
        // Records before any job line open a job file as an unnamed job would.
        if (!job_ && !StartJob(std::string())) return false;
        return WriteToJob(piece);
    }
}

bool VQXRecvDlg::StartJob(const std::string& jobName) {
    if (job_) {
        CloseJob();
        firstJob_ = false;
    }
    const std::string shown = Text(IDS_VQX_RECEIVING_JOB) + " " + jobName;
    SetStatus(shown.c_str());
    jobPath_ = (!useJobName_ && firstJob_) ? targetPath_ : VqxJobFilePath(targetFolder_, jobName);
    job_ = jobPath_.empty() ? nullptr : fopen(jobPath_.c_str(), "wb");
    if (!job_) {
        if (jobPath_.empty()) errno = ENAMETOOLONG;
        EndWithFileError();
        return false;
    }
    jobFiles_.push_back(jobPath_);
    return header_.empty() || WriteToJob(header_);
}

bool VQXRecvDlg::WriteToJob(const std::string& bytes) {
    if (!job_ || fwrite(bytes.data(), 1, bytes.size(), job_) != bytes.size()) {
        CloseJob();
        EndWithFileError();
        return false;
    }
    return true;
}

void VQXRecvDlg::FinishTransfer() {
    const unsigned long number = strtoul(line_.c_str() + 1, nullptr, 10);
    const bool verified = number == 0 || uint16_t(number) == checkSum;
    const std::string answer = Text(verified ? IDS_VQX_CHECKSUM_VERIFIED : IDS_VQX_BAD_CHECKSUM);
    if (!verified && job_) {
        char note[160];
        snprintf(note, sizeof note, "13NMWarning: %s Internal: %05u VQX: %05u\r\n", answer.c_str(),
                 unsigned(checkSum), unsigned(uint16_t(number)));
        fwrite(note, 1, strlen(note), job_);
    }
    LlcSendBuffer(port, answer.data(), int(answer.size()));
    CloseJob();
    EndWith(true, IDS_TRANSFER_COMPLETE);
}
