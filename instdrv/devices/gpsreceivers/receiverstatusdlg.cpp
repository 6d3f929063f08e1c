// The receivers' card status window; see receiverstatusdlg.h.
#include "receiverstatusdlg.h"

#include "hxw3comm.h"
#include "hxw4comm.h"
#include "librarystrings.h"
#include "receiverstrings.h"
#include "../../resource.h"

#include <stdio.h>

#include <string>

// Runs a single card query in a dialog and writes the answer into its text lines. SetupWindow
// starts the timer, whose tick leads through Step to ShowCardStatus. That relies on two subclass
// hooks: QueryCardStatus fills a ReceiverCardStatus from the link, and FailureDetail supplies the
// second line when the query fails.
ReceiverCardStatusDlg::ReceiverCardStatusDlg(TWindow* parent, int operation, CommBase* comm)
    : CommBaseDlg(parent, comm, TResId(IDD_SENDING)), operation(operation) {}

void ReceiverCardStatusDlg::SetupWindow() {
    CommBaseDlg::SetupWindow();
    // Started after the base set-up, so that no tick can come before that has run.
    StartTimer();
}

void ReceiverCardStatusDlg::Step() {
    if (operation == kCardStatusOperation) ShowCardStatus();
}

void ReceiverCardStatusDlg::ShowCardStatus() {
    SetWindowTextA(GetHandle(), Text(IDS_CARD_STATUS_CAPTION).c_str());
    SetStatus(Text(IDS_CARD_GETTING_STATUS).c_str());
    ReceiverCardStatus status;
    if (!QueryCardStatus(&status)) {
        // Owns the characters that text may point to, so it must outlive the ShowResult call.
        std::string detail;
        const char* text = FailureDetail(&detail);
        ShowResult(false, Text(IDS_CARD_STATUS_ERROR).c_str(), text);
        return;
    }
    char line[128];
    snprintf(line, sizeof line, "%s %s", Text(IDS_RECEIVER_CARD_TYPE).c_str(), status.cardType);
    SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_108, line);
    snprintf(line, sizeof line, "%s %dK", Text(IDS_CARD_SIZE_LINE).c_str(), int(status.sizeK));
    SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_112, line);
    snprintf(line, sizeof line, "%s %s", Text(IDS_CARD_PROTECTED_LINE).c_str(),
             Text(status.writeProtected ? IDS_CARD_YES : IDS_CARD_NO).c_str());
    SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_107, line);
    // Two buffers, because ShowResult takes both lines at once.
    char freeLine[128], batteryLine[128];
    // The K figure is rounded down: 2047 free bytes show as "2047 (1K)".
    snprintf(freeLine, sizeof freeLine, "%s %ld (%dK)", Text(IDS_CARD_FREE_LINE).c_str(),
             long(status.freeBytes), int(status.freeBytes / 1024));
    snprintf(batteryLine, sizeof batteryLine, "%s %s", Text(IDS_CARD_BATTERY_LINE).c_str(),
             Text(status.batteryLow ? IDS_CARD_BATTERY_LOW : IDS_CARD_BATTERY_GOOD).c_str());
    // The free space goes into the status line and the battery into the second line.
    ShowResult(true, freeLine, batteryLine);
}

HXW3UtilDlg::HXW3UtilDlg(TWindow* parent, int operation, HXW3Comm* comm)
    : ReceiverCardStatusDlg(parent, operation, comm), comm_(comm) {}

bool HXW3UtilDlg::QueryCardStatus(ReceiverCardStatus* status) {
    // A null link counts as a failed query, and FailureDetail then answers null as well.
    return comm_ && comm_->GetCardStatus(&status->cardType, &status->sizeK, &status->freeBytes,
                                         &status->batteryLow, &status->writeProtected);
}

const char* HXW3UtilDlg::FailureDetail(std::string* buffer) {
    if (!comm_ || comm_->errorMessageId == 0) return nullptr;
    *buffer = LibraryString(UINT(comm_->errorMessageId));
    // Points into the caller's buffer, so it is valid only while that string lives unchanged.
    return buffer->c_str();
}

HXW4UtilDlg::HXW4UtilDlg(TWindow* parent, int operation, HXW4Comm* comm)
    : ReceiverCardStatusDlg(parent, operation, comm), comm_(comm) {}

bool HXW4UtilDlg::QueryCardStatus(ReceiverCardStatus* status) {
    return comm_ && comm_->GetCardStatus(&status->cardType, &status->sizeK, &status->freeBytes,
                                         &status->batteryLow, &status->writeProtected);
}

const char* HXW4UtilDlg::FailureDetail(std::string* buffer) {
    buffer->clear();
    // A pointer to an empty string, not the null that HXW3UtilDlg can answer.
    return buffer->c_str();
}
