// The transfer dialogs of the feature-code block link (FComms), on template 151 "Sending" with
// the gauge in place of control 102: sending the selected files, receiving the selected
// entries of a listing, reading the collector's file list, and the receive pick dialog whose
// Save As gives the target the extension "VQD" (other files, kind 0x10, keep theirs).
#pragma once

#include "commbasedlg.h"
#include "fcomms.h"
#include "recvpickfile.h"
#include "instdrv/devicefile.h"

#include <string>

// The progress callbacks the dialogs put into their link (user data: the dialog's window; 0
// or a window that is no transfer dialog does nothing). Exported, stdcall.
extern "C" {
void WINAPI FSendFileStat(const char* text, long value, uint32_t dialog);
void WINAPI FSendFileProgress(int percent, uint32_t dialog);
void WINAPI FRecvFileStat(const char* text, long value, uint32_t dialog);
void WINAPI FRecvFileProgress(int percent, uint32_t dialog);
}

class FCommBaseDlg : public CommBaseDlg {
public:
    FCommBaseDlg(TWindow* parent, FComms* link);
    void SetupWindow() override;

protected:
    FComms* fcomms;
};

// Opens the link, sends the files of the selected-file list as one chain, closes the link.
class FCommSendingDlg : public FCommBaseDlg {
public:
    FCommSendingDlg(TWindow* parent, FComms* link);
    ~FCommSendingDlg() override;
    void SetupWindow() override;
    const SendFileNode* Files() const { return files_; }

protected:
    void Step() override;

private:
    SendFileNode* files_ = nullptr;
};

// Receives the entries with the receive mark, one timer step a file; the list stays the
// caller's.
class FCommRecvDlg : public FCommBaseDlg {
public:
    FCommRecvDlg(TWindow* parent, FComms* link, DeviceFileRecord* entries);
    void SetupWindow() override;

protected:
    void Step() override;

private:
    void ShowReceiving();

    DeviceFileRecord* entries_;
    DeviceFileRecord* current_ = nullptr;
};

// Opens the link and reads the collector's list of the kinds its settings accept; ends with 1
// once it is read and leaves the link open.
class FCommGetFileListDlg : public FCommBaseDlg {
public:
    FCommGetFileListDlg(TWindow* parent, FComms* link, DeviceFileRecord** list);
    void SetupWindow() override;

protected:
    void Step() override;

private:
    DeviceFileRecord** list_;
};

class FCommRecvPickFile : public BaseRecvPickFile {
public:
    // extension: at most 127 characters; null or empty for "VQD". The link stays the caller's.
    FCommRecvPickFile(TWindow* parent, FComms* link, const char* extension = nullptr);
    ~FCommRecvPickFile() override;
    void SetupWindow() override;

protected:
    bool BuildList() override;
    bool SaveAs() override;

private:
    FComms* link_;
    char extension_[128];
};

// The target of a Save As: the chosen path with the extension of its file name (the text
// after its last full stop) replaced by "VQD" (".VQD" appended when it has none); kind 0x10
// keeps the chosen path.
std::string FeatureCodeTargetOf(const std::string& chosen, uint32_t kind);
