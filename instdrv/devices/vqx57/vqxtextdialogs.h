// The transfer dialogs of the VQX57/55 text link (the collector's "VQX format" and the memory
// of the VORDAQMV total station), on the progress template 151. VQXCommBaseDlg opens the port
// itself into a link session of its own, with XON/XOFF flow control; there is no
// acknowledgement per line. VQXSendingDlg sends the files of the selected-file list framed as
// job streams (see vqxjobfiles.h), only as much a tick as the port's send queue takes;
// VQXRecvDlg splits the collector's stream into one PC file per job. Both run modally, one
// step a tick of timer 1, and end with the base's ShowResult ("Transfer complete." is
// success). Every byte goes and comes through the session: Cancel ends a step within a poll
// round, a port that fails ends the transfer with its code.
//
// The receive waits for the stream's STX as long as the user needs to start the send on the
// collector (until Cancel), dropping what comes before it; once the stream has begun, the
// collector's silence for the port's receive time-out ends the receive with "Error receiving
// buffer". Its job files are received files (ReceivedFile): they are claimed together at the
// stream's end line, and any other end leaves none of them on the PC.
#pragma once

#include "commbasedlg.h"
#include "instdrv/receivedfile.h"

#include <memory>

#include <stdio.h>

#include <string>
#include <vector>

class VQXCommBaseDlg : public CommBaseDlg {
public:
    VQXCommBaseDlg(TWindow* parent, DevicePortSettings* settings);
    ~VQXCommBaseDlg() override;
    // The base's set-up, then the port: from the settings with time-outs 0 (the library's
    // defaults), 2048-byte queues and IdleProc with the dialog's window, XON/XOFF on. A port
    // that does not open ends the dialog with "Error opening port." and the library's code.
    void SetupWindow() override;
    LinkSession* TransferSession() override { return &session; }

    LinkSession session;          // holds the port from the set-up to the destructor
    __CDB* port = nullptr;        // the session's; null while closed
    DevicePortSettings* settings; // the device's; not owned
    uint16_t checkSum = 0;

protected:
    // Ends the transfer with the string's text (and an optional second part, "%s %s").
    void EndWith(bool succeeded, UINT textId, const char* detail = nullptr);
    void EndWithFileError();
    // Ends a transfer whose exchange did not succeed: "Transfer cancelled by user." after a
    // cancel, else the text of the id with the port's code when the port failed.
    void EndWithLinkFailure(UINT textId);
};

class VQXSendingDlg : public VQXCommBaseDlg {
public:
    VQXSendingDlg(TWindow* parent, DevicePortSettings* settings);
    ~VQXSendingDlg() override;
    void SetupWindow() override;

protected:
    void Step() override;

private:
    // The next file of the selected-file list: opened, none left (or the transfer was
    // cancelled), or one that did not open, which has ended the transfer.
    enum class Opened { kFile, kNone, kFailed };
    Opened OpenNextFile();
    // The next block of the file with its frame, ready to go; atEnd when it is the last.
    std::string NextBlock(int room, bool& atEnd);
    // Sends the block byte by byte, counting the CAN bytes that come back: false after the
    // fifth CAN of the file, a byte that did not go or a cancel.
    bool SendBlock(const std::string& block);
    void CloseFile();

    FILE* file_ = nullptr;
    long size_ = 0;
    long sent_ = 0;
    long read_ = 0;
    int canCount_ = 0;
};

class VQXRecvDlg : public VQXCommBaseDlg {
public:
    // targetPath: the PC file of the first job when the use-job-name flag is clear; its
    // folder takes every other job.
    VQXRecvDlg(TWindow* parent, DevicePortSettings* settings, const char* targetPath, bool useJobName);
    ~VQXRecvDlg() override;
    void SetupWindow() override;
    // A job not claimed when the window goes (Cancel, or the dialog closed) is discarded.
    void CleanupWindow() override;

    // The job files claimed at the stream's end, in order.
    const std::vector<std::string>& JobFiles() const { return jobFiles_; }

protected:
    void Step() override;

private:
    enum class Phase { kAwaitStart, kStartBytes, kLines };
    enum class LineKind { kNone, kEmpty, kHeader, kJob, kRecord, kEnd };
    static const size_t kLineBuffer = 2048;

    // Waits for the next bytes (the first within the wait, then all that are there, at most
    // a line buffer's worth) into the pending bytes: false when the transfer ended.
    bool TakeBytes(bool waitingForUser);
    // The pending bytes before the STX go; true once the STX is found.
    bool FindStart();
    // Moves pending bytes into the line: true when it ended with LF or filled the buffer.
    bool ReadLine(bool& complete);
    // Handles the line (or a piece of a long line); false when the transfer ended.
    bool TakeLine(bool complete);
    bool StartJob(const std::string& jobName);
    bool WriteToJob(const std::string& bytes);
    void FinishTransfer();

    Phase phase_ = Phase::kAwaitStart;
    std::string pending_; // taken from the port, not yet handled
    size_t startBytesLeft_ = 2;
    std::string line_;
    LineKind lineKind_ = LineKind::kNone; // of the line being read, from its first piece
    long received_ = 0;                   // 0 while waiting for STX
    bool useJobName_;
    bool firstJob_ = true;
    std::string targetPath_;
    std::string targetFolder_;
    std::string jobPath_;
    std::string header_;
    // The jobs of the stream, the last one open; none is claimed before the end line.
    std::vector<std::unique_ptr<ReceivedFile>> jobs_;
    int records_ = 0;
    std::vector<std::string> jobFiles_;
};
