// The transfer dialogs of the packet link, on template 151 "Sending" with the gauge in place
// of control 102: sending the files of the selected-file list, receiving the selected device
// files of a listing, a utility operation between connecting and disconnecting, and reading
// the device's file list. The device families derive their own dialogs from these.
#pragma once

#include "commbasedlg.h"
#include "instdrv/devicefile.h"

// The progress callbacks the dialogs put into their link (user data: the dialog's window; 0
// or a window that is no transfer dialog does nothing). Exported, stdcall.
extern "C" {
void WINAPI SendFileStat(const char* text, long value, uint32_t dialog);
void WINAPI SendFileProgress(int percent, uint32_t dialog);
void WINAPI RecvFileStat(const char* text, long value, uint32_t dialog);
void WINAPI RecvFileProgress(int percent, uint32_t dialog);
void WINAPI UtilStat(const char* text, long value, uint32_t dialog);
void WINAPI UtilProgress(int percent, uint32_t dialog);
}

// Whether a device file record is to be received (its receive mark).
inline bool IsSelectedEntry(const DeviceFileRecord& entry) {
    return entry.dialogValue != 0;
}

class BCommBaseDlg : public CommBaseDlg {
public:
    using CommBaseDlg::CommBaseDlg;
};

// Connects, sends the files of the selected-file list as one chain, shows the result.
class BCommSendingDlg : public BCommBaseDlg {
public:
    BCommSendingDlg(TWindow* parent, CommBase* link);
    ~BCommSendingDlg() override;
    void SetupWindow() override;

    // The chain built at set-up (null when no file was selected).
    const SendFileNode* Files() const { return files_; }

protected:
    void Step() override;

private:
    SendFileNode* files_ = nullptr;
};

// Steps through the entries with the receive mark, one timer step a file; the families
// receive the current entry in their own step before they call this one.
class BCommRecvDlg : public BCommBaseDlg {
public:
    // The list stays the caller's.
    BCommRecvDlg(TWindow* parent, CommBase* link, DeviceFileRecord* entries);
    void SetupWindow() override;

    DeviceFileRecord* Current() const { return current_; }

protected:
    void Step() override;
    // Moves to the next entry with the receive mark and shows it: 1; 0 when there is none.
    int NextEntry();

private:
    void ShowReceiving();

    DeviceFileRecord* entries_;
    DeviceFileRecord* current_ = nullptr;
};

// Connects, runs Work, disconnects.
class BCommUtilDlg : public BCommBaseDlg {
public:
    BCommUtilDlg(TWindow* parent, CommBase* link);
    void SetupWindow() override;

protected:
    void Step() override;
    // The family's operation on the connected device: true when it succeeded (else the
    // link's error text is shown).
    virtual bool Work() { return true; }
};

// Reads the device's file list of the kinds its settings accept into the caller's list; ends
// with 1 as soon as the list was read.
class BCommGetFileListDlg : public BCommBaseDlg {
public:
    BCommGetFileListDlg(TWindow* parent, CommBase* link, DeviceFileRecord** list);
    void SetupWindow() override;

protected:
    void Step() override;

private:
    DeviceFileRecord** list_;
};
