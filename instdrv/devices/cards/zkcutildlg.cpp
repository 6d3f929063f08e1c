// The card readers' utility dialog and the format choice; see zkcutildlg.h.
#include "zkcutildlg.h"

#include "doscardmanager.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <stdio.h>

namespace {

// Runs one card utility chosen by operation: format, status, or switching write protection on or
// off. The base dialog supplies the open port and the link, and the tick calls Step, which does
// the whole job in one go and reports through ShowResult or ShowFailure. DOS cards are handled by
// a DOSCardManager that shares the dialog's session, other cards by the link itself. During a DOS
// format the manager calls back into exported functions, which find the dialog again by its window
// handle.
const uint32_t kDosCardFiles = 16;

// Turns the callbacks' 32-bit user data back into the dialog. A zero handle, or a window that is
// not a ZKCUtilDlg, gives null, and the callbacks then do nothing.
ZKCUtilDlg* UtilityDialogOf(uint32_t dialog) {
    if (!dialog) return nullptr;
    return dynamic_cast<ZKCUtilDlg*>(TWindow::FromHandle(reinterpret_cast<HWND>(uintptr_t(dialog))));
}

std::string Line(UINT label, const std::string& value) {
    return LibraryString(label) + " " + value;
}

} // namespace

extern "C" void WINAPI DOSFormatStat(const char*, long, uint32_t dialog) {
    if (ZKCUtilDlg* target = UtilityDialogOf(dialog))
        target->SetStatus(LibraryString(IDS_CARD_FORMATTING).c_str());
}

extern "C" void WINAPI DOSFormatProgress(int percent, uint32_t dialog) {
    if (ZKCUtilDlg* target = UtilityDialogOf(dialog)) target->SetGauge(percent);
}

// No operation asks for another tick, unlike the transfer dialogs. A null link means the port did
// not open, and the base has already shown that message.
void ZKCUtilDlg::Step() {
    if (!link) return;
    switch (operation) {
    case kFormat:
        FormatCard();
        break;
    case kStatus:
        ShowStatus();
        break;
    case kWriteProtect:
        SetProtection(true);
        break;
    case kWriteEnable:
        SetProtection(false);
        break;
    default:
        break;
    }
}

// Hides the gauge, which only a DOS format shows again, as the other operations have no progress
// to report.
void ZKCUtilDlg::Begin(UINT caption, UINT working) {
    ShowGauge(false);
    SetCaption(LibraryString(caption).c_str());
    SetStatus(LibraryString(working).c_str());
}

void ZKCUtilDlg::FormatCard() {
    Begin(IDS_CARD_FORMAT_CAPTION, IDS_CARD_FORMATTING);
    // Starts at -1 so that only a value really set by the reader can pass. Formatting goes on for
    // organisation 1 alone; any other card ends with the communications error.
    int16_t found = -1;
    if (link->GetOrganisation(&found) != 0 || found != 1) {
        ShowResult(false, LibraryString(IDS_QMV_COMMUNICATIONS_ERROR).c_str());
        return;
    }
    int choice = 1;
    // The question is asked if the device accepts kind 16 or if there are no settings to tell.
    // Otherwise choice stays 1, the reader's own format.
    if (!settings || CommBase::IsExpectedByte(settings->acceptedKinds, kDosCardFiles)) {
        ZKCCardFormat question(this);
        if (question.Execute() != IDOK) {
            ShowResult(false, LibraryString(IDS_QMV_PROCESS_ABORTED).c_str());
            return;
        }
        choice = question.choice;
    }
    if (choice == 0) {
        ShowGauge(true);
        DOSCardManager manager(session);
        // The callbacks take a 32-bit value, so the window handle is passed rather than a pointer
        // to this object; UtilityDialogOf reverses it.
        const uint32_t self = uint32_t(uintptr_t(GetHandle()));
        manager.statusProc = DOSFormatStat;
        manager.statusUserData = self;
        manager.progressProc = DOSFormatProgress;
        manager.progressUserData = self;
        const bool formatted = manager.Format() != 0;
        ShowResult(formatted,
                   LibraryString(formatted ? IDS_CARD_FORMAT_DONE : IDS_CARD_FORMAT_ERROR).c_str());
        return;
    }
    // The same call clears the way for overwriting an unnamed card in ZKCSendingDlg; here it does
    // the reader's own format.
    const int result = link->PrepareWrite();
    if (result == 0)
        ShowResult(true, LibraryString(IDS_CARD_FORMAT_DONE).c_str());
    else
        ShowFailure(IDS_CARD_FORMAT_ERROR, result);
}

// Gathers the values from one of two sources, then fills the lines only if that succeeded, so a
// failure never leaves half a report.
void ZKCUtilDlg::ShowStatus() {
    Begin(IDS_CARD_STATUS_CAPTION, IDS_CARD_GETTING_STATUS);
    int16_t found = -1;
    int result = link->GetOrganisation(&found);
    if (result != 0) {
        ShowFailure(IDS_CARD_STATUS_ERROR, result);
        return;
    }
    const char* identity = nullptr;
    long sizeKb = 0, freeBytes = 0;
    int batteryLow = 0, writeProtected = 0;
    const char* reader = "ZKC3";
    if (found == 1) {
        DOSCardManager manager(session);
        // A manager without an error after construction has accepted the card as a DOS card. With
        // an error, the card is taken to be in the reader's own format and the link is asked
        // instead, so that error is not shown.
        if (manager.errorMessageId == 0) {
            reader = "ZKC DOS";
            if (!manager.GetCardInfo(&identity, &sizeKb, &freeBytes, &batteryLow, &writeProtected))
                result = manager.errorMessageId;
        } else {
            reader = "ZKC4";
            result = link->GetStatus(&identity, &sizeKb, &freeBytes, &batteryLow, &writeProtected);
        }
    } else {
        result = link->GetStatus(&identity, &sizeKb, &freeBytes, &batteryLow, &writeProtected);
    }
    if (result != 0) {
        ShowFailure(IDS_CARD_STATUS_ERROR, result);
        return;
    }
    char number[64];
    SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_108, Line(IDS_CARD_READER_LINE, reader).c_str());
    snprintf(number, sizeof number, "%ldK", sizeKb);
    SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_112, Line(IDS_CARD_SIZE_LINE, number).c_str());
    // The division drops the remainder: 65536 free bytes read "65536 (64K)", and 1000 read "1000
    // (0K)".
    snprintf(number, sizeof number, "%ld (%ldK)", freeBytes, freeBytes / 1024);
    SetStatus(Line(IDS_CARD_FREE_LINE, number).c_str());
    SetDlgItemTextA(
        GetHandle(), IDC_SENDING_SECOND_TEXT,
        Line(IDS_CARD_BATTERY_LINE, LibraryString(batteryLow ? IDS_CARD_BATTERY_LOW : IDS_CARD_BATTERY_GOOD))
            .c_str());
    SetDlgItemTextA(
        GetHandle(), IDC_SENDING_TEXT_107,
        Line(IDS_CARD_PROTECTED_LINE, LibraryString(writeProtected ? IDS_CARD_YES : IDS_CARD_NO)).c_str());
    // The status lines stay; the button now closes the dialog.
    char free[128];
    // ShowResult needs a text, so the free-space line is read back and handed to it again.
    GetDlgItemTextA(GetHandle(), IDC_SENDING_STATUS, free, sizeof free);
    ShowResult(true, free);
}

// One routine serves both directions; on selects the four texts as well as the value sent to the
// reader.
void ZKCUtilDlg::SetProtection(bool on) {
    Begin(on ? IDS_CARD_PROTECT_CAPTION : IDS_CARD_ENABLE_CAPTION,
          on ? IDS_CARD_PROTECTING : IDS_CARD_ENABLING);
    const int result = link->SetWriteProtect(on ? 1 : 0);
    if (result == 0)
        ShowResult(true, LibraryString(on ? IDS_CARD_PROTECT_DONE : IDS_CARD_ENABLE_DONE).c_str());
    else
        ShowFailure(on ? IDS_CARD_PROTECT_ERROR : IDS_CARD_ENABLE_ERROR, result);
}

// ---------------------------------------------------------------------------------------------

const TResponse ZKCCardFormat::Responses[] = {
    OnCommand<&ZKCCardFormat::CmDos>(IDC_CARD_FORMAT_DOS),
    OnCommand<&ZKCCardFormat::CmOwn>(IDC_CARD_FORMAT_OWN),
};

ZKCCardFormat::ZKCCardFormat(TWindow* parent) : SDialog(parent, TResId(IDD_CARD_FORMAT), false, nullptr) {}

// Own buttons come first, then the base. The two handlers only record the choice; the dialog stays
// open until it is confirmed or cancelled.
bool ZKCCardFormat::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void ZKCCardFormat::SetupWindow() {
    SDialog::SetupWindow();
    CheckRadioButton(GetHandle(), IDC_CARD_FORMAT_DOS, IDC_CARD_FORMAT_OWN, IDC_CARD_FORMAT_OWN);
    // Set together with the radio button, because the handlers run only on a click: confirming at
    // once must give the format that is shown as selected.
    choice = 1;
}
