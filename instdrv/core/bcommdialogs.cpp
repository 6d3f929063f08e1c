// The packet link's transfer dialogs and their progress callbacks; see bcommdialogs.h.
#include "bcommdialogs.h"

#include "librarystrings.h"
#include "../resource.h"

#include <stdio.h>
#include <string.h>

extern "C" {
// Runs the packet link's operations inside modal dialogs. SetupWindow prepares the controls,
// installs the callbacks where progress is shown and starts the timer; Step then does the work and
// ends in ShowResult, in EndModal or, for receiving, in another timer start. The link reports
// through the callbacks, which get the dialog's window as a plain number and pass it on to
// CommBaseDlg to reach the dialog.
void WINAPI SendFileStat(const char* text, long, uint32_t dialog) {
    CommBaseDlg::ShowStatusOf(dialog, IDS_SENDING, text);
}
void WINAPI SendFileProgress(int percent, uint32_t dialog) {
    CommBaseDlg::ShowProgressOf(dialog, percent);
}
void WINAPI RecvFileStat(const char* text, long, uint32_t dialog) {
    CommBaseDlg::ShowStatusOf(dialog, IDS_RECEIVING, text);
}
void WINAPI RecvFileProgress(int percent, uint32_t dialog) {
    CommBaseDlg::ShowProgressOf(dialog, percent);
}
void WINAPI UtilStat(const char* text, long, uint32_t dialog) {
    CommBaseDlg::ShowStatusOf(dialog, 0, text);
}
void WINAPI UtilProgress(int percent, uint32_t dialog) {
    CommBaseDlg::ShowProgressOf(dialog, percent);
}
}

BCommSendingDlg::BCommSendingDlg(TWindow* parent, CommBase* link) : BCommBaseDlg(parent, link) {}

BCommSendingDlg::~BCommSendingDlg() {
    // The chain taken in SetupWindow belongs to this dialog, so it must stay intact until here;
    // Files() hands out a view of it only.
    FreeSendFiles(files_);
}

void BCommSendingDlg::SetupWindow() {
    BCommBaseDlg::SetupWindow();
    HideControl(IDC_SENDING_TEXT_108);
    PlaceGauge();
    SetCaption(Text(IDS_PACKET_SEND_CAPTION).c_str());
    InstallCallbacks(SendFileStat, SendFileProgress);
    // Taken before the timer starts, because Step sends whatever files_ holds by then.
    files_ = TakeSelectedFiles();
    StartTimer();
}

void BCommSendingDlg::Step() {
    SetStatus(Text(IDS_CONNECTING).c_str());
    if (!link || !link->Connect()) {
        ShowResult(false, Text(IDS_ERROR_CONNECTING).c_str());
        return;
    }
    // Catches a cancel that came while Connect was running, before the first file goes out.
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    if (!link->SendFiles(files_)) {
        // An empty error text is passed on as null, so ShowResult gets either a real message or
        // none.
        ShowResult(false, link->errorText[0] ? link->errorText : nullptr);
        return;
    }
    ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
}

BCommRecvDlg::BCommRecvDlg(TWindow* parent, CommBase* link, DeviceFileRecord* entries)
    : BCommBaseDlg(parent, link), entries_(entries) {}

void BCommRecvDlg::SetupWindow() {
    BCommBaseDlg::SetupWindow();
    PlaceGauge();
    HideControl(IDC_SENDING_TEXT_108);
    InstallCallbacks(RecvFileStat, RecvFileProgress);
    SetCaption(Text(IDS_PACKET_RECEIVE_CAPTION).c_str());
    // The first entry to receive is the first with the receive mark: an entry without it is
    // never received.
    current_ = entries_;
    while (current_ && !IsSelectedEntry(*current_))
        current_ = current_->next;
    // With nothing marked the dialog reports success at once and starts no timer, so current_ is
    // non-null whenever the first Step runs.
    if (!current_) {
        ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
        return;
    }
    ShowReceiving();
    StartTimer();
}

void BCommRecvDlg::ShowReceiving() {
    // Uses the same callback as the link, so the status line looks alike from both sources.
    // current_ must not be null here.
    RecvFileStat(current_->name, 0, uint32_t(uintptr_t(GetHandle())));
}

int BCommRecvDlg::NextEntry() {
    if (!current_) return 0;
    // Steps off the current entry before testing, since that one still carries its mark. With
    // marks 1, 0, 1 the first call moves from the first entry to the third; the next call sets
    // current_ to null and answers 0.
    do
        current_ = current_->next;
    while (current_ && !IsSelectedEntry(*current_));
    if (!current_) return 0;
    ShowReceiving();
    return 1;
}

// Only closes off the current entry: a derived dialog has received it before calling this. Three
// marked entries take three steps; the first two restart the timer and the third disconnects and
// shows the result.
void BCommRecvDlg::Step() {
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    if (NextEntry()) {
        StartTimer();
        return;
    }
    if (link && link->connected) {
        SetStatus(Text(IDS_DISCONNECTING).c_str());
        link->Disconnect();
    }
    ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
}

BCommUtilDlg::BCommUtilDlg(TWindow* parent, CommBase* link) : BCommBaseDlg(parent, link) {}

void BCommUtilDlg::SetupWindow() {
    BCommBaseDlg::SetupWindow();
    HideControl(IDC_SENDING_TEXT_108);
    PlaceGauge();
    SetCaption(Text(IDS_PACKET_SEND_CAPTION).c_str());
    InstallCallbacks(UtilStat, UtilProgress);
    StartTimer();
}

void BCommUtilDlg::Step() {
    SetStatus(Text(IDS_CONNECTING).c_str());
    if (!link || !link->Connect()) {
        ShowResult(false, Text(IDS_ERROR_CONNECTING).c_str());
        return;
    }
    const bool worked = Work();
    // The result of Work is judged only after this, so the device is disconnected after a failure
    // too. The test covers a link that was already dropped during Work.
    if (link->connected) {
        SetStatus(Text(IDS_DISCONNECTING).c_str());
        link->Disconnect();
    }
    if (!worked) {
        ShowResult(false, link->errorText[0] ? link->errorText : nullptr);
        return;
    }
    ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
}

BCommGetFileListDlg::BCommGetFileListDlg(TWindow* parent, CommBase* link, DeviceFileRecord** list)
    : BCommBaseDlg(parent, link), list_(list) {}

void BCommGetFileListDlg::SetupWindow() {
    BCommBaseDlg::SetupWindow();
    SetCaption(Text(IDS_PACKET_DEVICE_NAME).c_str());
    if (link) link->tries = 10;
    StartTimer();
}

void BCommGetFileListDlg::Step() {
    SetStatus(Text(IDS_CONNECTING).c_str());
    // read ends up false for a missing link, a failed connection or a failed listing alike; the
    // error text is what tells them apart.
    bool read = link && link->Connect();
    if (read) {
        SetStatus(Text(IDS_GETTING_DIRECTORY).c_str());
        read = link->GetFileList(link->settings ? link->settings->acceptedKinds : nullptr, list_) != 0;
    }
    if (!read) {
        ShowResult(false, link && link->errorText[0] ? link->errorText : nullptr);
        return;
    }
    // The list has already been read into the caller's pointer at this point, so the caller has
    // entries to free even after a cancel.
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    // Closes without a result message and without disconnecting, so the link is still connected
    // for the caller. BuildList takes IDOK as the sign that the list is there.
    EndModal(IDOK);
}
