// The feature-code block link's transfer dialogs; see fcommdialogs.h.
#include "fcommdialogs.h"

#include "bcommdialogs.h"
#include "checklist.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <stdio.h>
#include <string.h>

namespace {

// Runs the block link's transfers from modal dialogs: SetupWindow prepares the window and starts a
// timer, and Step then does the link's work and shows the result. The sending and receiving
// dialogs first install callbacks that find their dialog again by its window number. Receiving
// handles one entry a step and restarts the timer for the next. The pick dialog runs the listing
// dialog, turns the entries into rows under headings and owns the list until it is destroyed.
UINT HeadingOf(uint32_t kind) {
    switch (kind) {
    case 0x01:
        return IDS_JOB_FILES;
    case 0x02:
        return IDS_ROAD_FILES;
    case 0x04:
        return IDS_TEMPLATE_FILES;
    case 0x08:
        return IDS_FEATURE_CODE_FILES;
    case 0x10:
        return IDS_MISC_FILES;
    default:
        return 0;
    }
}

} // namespace

extern "C" {
void WINAPI FSendFileStat(const char* text, long, uint32_t dialog) {
    CommBaseDlg::ShowStatusOf(dialog, IDS_SENDING, text);
}
void WINAPI FSendFileProgress(int percent, uint32_t dialog) {
    CommBaseDlg::ShowProgressOf(dialog, percent);
}
void WINAPI FRecvFileStat(const char* text, long, uint32_t dialog) {
    CommBaseDlg::ShowStatusOf(dialog, IDS_RECEIVING, text);
}
void WINAPI FRecvFileProgress(int percent, uint32_t dialog) {
    CommBaseDlg::ShowProgressOf(dialog, percent);
}
}

std::string FeatureCodeTargetOf(const std::string& chosen, uint32_t kind) {
    if (kind == 0x10) return chosen;
    const size_t slash = chosen.find_last_of("\\/");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = chosen.rfind('.');
    // A full stop before the name belongs to a folder: "C:\a.b\codes" gets ".VQD" appended instead
    // of losing its path after "a.".
    if (dot == std::string::npos || dot < nameStart) return chosen + ".VQD";
    // The full stop itself is kept, so "C:\out\codes.fcs" becomes "C:\out\codes.VQD".
    return chosen.substr(0, dot + 1) + "VQD";
}

// The base gets the same link; the typed pointer kept here is what the derived dialogs' steps
// call.
FCommBaseDlg::FCommBaseDlg(TWindow* parent, FComms* link) : CommBaseDlg(parent, link), fcomms(link) {}

void FCommBaseDlg::SetupWindow() {
    // The base installs the idle procedure with this dialog's window on the link.
    CommBaseDlg::SetupWindow();
}

FCommSendingDlg::FCommSendingDlg(TWindow* parent, FComms* link) : FCommBaseDlg(parent, link) {}

FCommSendingDlg::~FCommSendingDlg() {
    // The chain taken in SetupWindow belongs to this dialog and must last through Step, so it is
    // freed only here.
    FreeSendFiles(files_);
}

void FCommSendingDlg::SetupWindow() {
    FCommBaseDlg::SetupWindow();
    HideControl(IDC_SENDING_TEXT_108);
    PlaceGauge();
    SetCaption(Text(IDS_VQX_FCODES_SEND_CAPTION).c_str());
    // The callbacks go in before the timer starts, so that the first report of the transfer
    // already finds them.
    InstallCallbacks(FSendFileStat, FSendFileProgress);
    files_ = TakeSelectedFiles();
    StartTimer();
}

void FCommSendingDlg::Step() {
    SetStatus(Text(IDS_CONNECTING).c_str());
    if (!fcomms || !fcomms->Connect()) {
        ShowResult(false, Text(IDS_ERROR_CONNECTING).c_str());
        return;
    }
    // A cancel may have come while the link was being opened, so it is looked for before any file
    // is sent.
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    const int sent = fcomms->SendFiles(files_);
    // The link is closed after success and failure alike, but only if the transfer left it open.
    if (fcomms->connected) {
        SetStatus(Text(IDS_DISCONNECTING).c_str());
        fcomms->Disconnect();
    }
    if (sent)
        ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
    else
        ShowResult(false, fcomms->errorText[0] ? fcomms->errorText : nullptr);
}

FCommRecvDlg::FCommRecvDlg(TWindow* parent, FComms* link, DeviceFileRecord* entries)
    : FCommBaseDlg(parent, link), entries_(entries) {}

void FCommRecvDlg::SetupWindow() {
    FCommBaseDlg::SetupWindow();
    PlaceGauge();
    HideControl(IDC_SENDING_TEXT_108);
    InstallCallbacks(FRecvFileStat, FRecvFileProgress);
    SetCaption(Text(IDS_VQX_FCODES_RECEIVE_CAPTION).c_str());
    current_ = entries_;
    // An empty list counts as complete at once; no timer is started, so Step never meets a null
    // entry.
    if (!current_) {
        ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
        return;
    }
    ShowReceiving();
    StartTimer();
}

void FCommRecvDlg::ShowReceiving() {
    // Calls the callback directly to show the name before the transfer reports anything. Window
    // handles fit in 32 bits, so the narrowing loses nothing.
    FRecvFileStat(current_->name, 0, uint32_t(uintptr_t(GetHandle())));
}

void FCommRecvDlg::Step() {
    // SetupWindow starts at the head of the list whether it is marked or not, so the mark is
    // tested here; an unmarked head is passed over without a transfer.
    if (IsSelectedEntry(*current_) && !fcomms->ReceiveFile(current_)) {
        ShowResult(false, fcomms->errorText[0] ? fcomms->errorText : nullptr);
        return;
    }
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    // The loop moves on before it tests, so the entry just handled is not taken again.
    do
        current_ = current_->next;
    while (current_ && !IsSelectedEntry(*current_));
    if (current_) {
        ShowReceiving();
        // A new timer step for each file returns control to the message loop between files.
        StartTimer();
        return;
    }
    // The link stays open between files and is closed only when no marked entry is left.
    if (fcomms->connected) {
        SetStatus(Text(IDS_DISCONNECTING).c_str());
        fcomms->Disconnect();
    }
    ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
}

FCommGetFileListDlg::FCommGetFileListDlg(TWindow* parent, FComms* link, DeviceFileRecord** list)
    : FCommBaseDlg(parent, link), list_(list) {}

void FCommGetFileListDlg::SetupWindow() {
    FCommBaseDlg::SetupWindow();
    SetCaption(Text(IDS_VQX_FCODES_LIST_CAPTION).c_str());
    StartTimer();
}

void FCommGetFileListDlg::Step() {
    SetStatus(Text(IDS_CONNECTING).c_str());
    bool read = fcomms && fcomms->Connect();
    if (read) {
        SetStatus(Text(IDS_GETTING_DIRECTORY).c_str());
        // The list is written straight into the caller's pointer; without settings the accepted
        // kinds are passed as null.
        read = fcomms->GetFileList(fcomms->settings ? fcomms->settings->acceptedKinds : nullptr, list_) != 0;
    }
    if (!read) {
        ShowResult(false, fcomms && fcomms->errorText[0] ? fcomms->errorText : nullptr);
        return;
    }
    // BuildList goes on only with IDOK; the failure branch above shows its text instead of ending
    // here.
    EndModal(IDOK);
}

FCommRecvPickFile::FCommRecvPickFile(TWindow* parent, FComms* link, const char* extension)
    : BaseRecvPickFile(parent, IDS_VQX_FCODES_NAME, nullptr), link_(link) {
    memset(extension_, 0, sizeof extension_);
    // One byte less than the array is copied, so the zero set by memset stays as the terminator,
    // even at 127 characters.
    strncpy(extension_, extension && *extension ? extension : "VQD", sizeof extension_ - 1);
}

FCommRecvPickFile::~FCommRecvPickFile() {
    FreeDeviceFileRecords(entries_);
    entries_ = nullptr;
}

void FCommRecvPickFile::SetupWindow() {
    BaseRecvPickFile::SetupWindow();
    if (!ListOrEnd()) return;
    SetCaption(LibraryString(IDS_VQX_FCODES_RECEIVE_CAPTION).c_str());
}

bool FCommRecvPickFile::BuildList() {
    FCommGetFileListDlg reading(this, link_, &entries_);
    if (reading.Execute() != IDOK) return false;
    uint32_t group = 0;
    for (DeviceFileRecord* entry = entries_; entry; entry = entry->next) {
        // A heading is added where the kind changes, so entries of one kind must stand together or
        // their heading appears again.
        if (entry->kind != group) {
            const UINT heading = HeadingOf(entry->kind);
            // Kinds such as 0x20 and 0x80 have no heading here, and one such entry ends the whole
            // listing.
            if (!heading) {
                MessageBoxA(GetHandle(), LibraryString(IDS_INVALID_FILE_TYPE).c_str(),
                            LibraryString(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
                return false;
            }
            list_->AddRow(LibraryString(heading).c_str());
            group = entry->kind;
        }
        const int row = list_->AddCheckRow(entry->name);
        if (row < 0) continue;
        char size[16];
        snprintf(size, sizeof size, "%ld", long(entry->size));
        list_->SetTextColumn(1);
        list_->SendMessage(TKM_SETTEXT, WPARAM(row), LPARAM(size));
        // Column 0 is selected again for the calls that follow; the size alone belongs in column
        // 1.
        list_->SetTextColumn(0);
        SetTargetText(row, "");
        SetEntryTarget(*entry, std::string());
        entry->dialogValue = 0;
        // The row holds a pointer to the entry, so entries_ must not be freed while the rows are
        // in use.
        list_->SendMessage(TKM_SETROWDATA, WPARAM(row), LPARAM(entry));
    }
    list_->SendMessage(TKM_FITCOLUMN, WPARAM(-1));
    return true;
}

bool FCommRecvPickFile::SaveAs() {
    const int row = SelectedRow();
    DeviceFileRecord* entry = EntryOf(row);
    // Without an entry behind the selected row there is nothing to save, and the file dialog is
    // not shown.
    if (!entry) return false;
    char chosen[MAX_PATH] = {};
    if (!AskSaveAs(chosen, sizeof chosen, IDS_VQX_FCODES_FILTER, IDS_VQX_FCODES_SAVE_CAPTION)) return false;
    const std::string target = FeatureCodeTargetOf(chosen, entry->kind);
    // The target is kept in the entry and shown in the row; both must change together.
    SetEntryTarget(*entry, target);
    SetTargetText(row, target.c_str());
    return true;
}
