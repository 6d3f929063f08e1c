// The QMV total stations' upload and memory clear dialog; see qmvbsend.h.
#include "qmvbsend.h"

#include "../../resource.h"

#include <string.h>

namespace {

// Runs one instrument job in steps driven by the dialog's timer. SetupWindow opens the PC file for
// an upload and starts the timer; the first Step identifies the instrument and begins the job, and
// later Steps send one line each. The started flag tells the first tick from the later ones, and
// file_ keeps the read position between them. A memory clear begins and ends within Start, so it
// does not get to the line sending. The next tick is asked for once a line has been acknowledged.
const int kAck = 0x06;
const int kNak = 0x15;
const size_t kLineMax = 2048;
// The identity line: the instrument's line buffer of 127 characters and its CR LF.
const size_t kIdentityBound = 127 + 2;

} // namespace

QMVBSendDlg::QMVBSendDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : VQXCommBaseDlg(parent, deviceSettings) {}

// The ways a job ends leave file_ open; it is closed here, when the dialog goes.
QMVBSendDlg::~QMVBSendDlg() {
    if (file_) fclose(file_);
    file_ = nullptr;
}

void QMVBSendDlg::SetupWindow() {
    VQXCommBaseDlg::SetupWindow();
    if (!port) return;
    if (operation == kQmvbClearMemory) SetCaption(Text(IDS_QMV_CLEAR_MEMORY).c_str());
    // A memory clear reads no PC file: file_ stays null and the timer starts straight away.
    if (operation != kQmvbClearMemory) {
        if (!NextSelectedFile()) return;
        // Text mode turns CR LF into a single LF, so SendNextLine strips one character and puts
        // its own CR LF on the record.
        file_ = fopen(path, "r");
        if (!file_) {
            EndWithFileError();
            return;
        }
    }
    StartTimer();
}

int QMVBSendDlg::Command(const char* command) {
    int answer = -1;
    for (int sent = 0; sent < 2; ++sent) {
        // Emptied before each sending, so that a late byte of an earlier answer is not taken for
        // the answer to this command.
        LlcClearPortRxBuffer(port);
        std::string reply;
        if (session.Exchange(LinkRequest::Bytes(1).Sending(command, strlen(command)), reply) !=
            LinkResult::kDone)
            return -1;
        // The cast keeps the byte within 0 to 255, apart from the -1 that stands for no answer.
        answer = uint8_t(reply[0]);
        if (answer != kNak) break;
    }
    return answer;
}

bool QMVBSendDlg::EndedByLink() {
    if (!TransferCancelled() && session.GetState() != LinkSession::State::kPortFailed) return false;
    EndWithLinkFailure(IDS_QMV_COMMUNICATIONS_ERROR);
    return true;
}

QMVBSendDlg::Identity QMVBSendDlg::Identify() {
    int answer = Command("Xf\r\n");
    if (answer == kNak) return Identity::kInMenu;
    if (answer != kAck) return Identity::kNoReply;
    answer = Command("A\r\n");
    if (answer == kNak) return Identity::kInMenu;
    if (answer != 'A') return Identity::kNoReply;
    std::string line;
    if (session.Exchange(LinkRequest::UpTo('\n', kIdentityBound), line) != LinkResult::kDone)
        return Identity::kInvalid;
    // Command has already taken the 'A', so index 1 is the second character of what follows:
    // "1QMV8" passes, while "QMV8" compares "MV8" and gives kInvalid.
    return line.compare(1, 3, "QMV") == 0 ? Identity::kValid : Identity::kInvalid;
}

bool QMVBSendDlg::Start() {
    SetStatus(Text(IDS_QMV_CHECKING_DEVICE).c_str());
    const Identity identity = Identify();
    // A cancel or a failed port also makes Command return -1, which Identify turns into kNoReply.
    // Testing for them first keeps the user from being told that the instrument did not respond.
    if (EndedByLink()) return false;
    switch (identity) {
    case Identity::kNoReply:
        ShowResult(false, Text(IDS_QMV_NO_RESPONSE).c_str(), Text(IDS_QMV_CHECK_PARAMETERS).c_str());
        return false;
    case Identity::kInvalid:
        ShowResult(false, Text(IDS_QMV_INVALID_INSTRUMENT).c_str());
        return false;
    case Identity::kInMenu:
        ShowResult(false, Text(IDS_QMV_IN_MENU).c_str(), Text(IDS_QMV_CHECK_PARAMETERS).c_str());
        return false;
    case Identity::kValid:
        break;
    }
    if (operation == kQmvbClearMemory) {
        char question[256];
        snprintf(question, sizeof question, "%s\n%s\n", Text(IDS_QMV_DATA_ERASED).c_str(),
                 Text(IDS_QMV_PROCEED).c_str());
        // Asked after the instrument has been identified and before "Xt" goes out. No is the
        // default button, so a hasty Enter erases nothing.
        const int answer = MessageBoxA(GetHandle(), question, Text(IDS_WARNING_CAPTION).c_str(),
                                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
        if (answer != IDYES) {
            ShowResult(false, Text(IDS_QMV_PROCESS_ABORTED).c_str());
            return false;
        }
    }
    // An upload sends this command too, without the question above. For a clear the answer decides
    // the result; for an upload the answer is not judged.
    const int cleared = Command("Xt\r\n");
    if (EndedByLink()) return false;
    if (operation == kQmvbClearMemory) {
        // Only an acknowledged clear is a clear.
        if (cleared == kAck)
            ShowResult(true, Text(IDS_QMV_COMPLETE).c_str());
        else
            ShowResult(false, Text(IDS_QMV_COMMUNICATIONS_ERROR).c_str());
        // False even after a successful clear: Step would otherwise go on to SendNextLine, which
        // needs the open file_.
        return false;
    }
    SetStatus(Text(IDS_SENDING).c_str());
    started = 1;
    return true;
}

void QMVBSendDlg::SendNextLine() {
    char line[kLineMax] = {};
    if (!fgets(line, int(kLineMax), file_)) {
        ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
        return;
    }
    size_t length = strlen(line);
    // A line longer than the buffer goes on in the next read; its end is the line's end.
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    // The last line of a file gets its CR LF even when the file does not end in one, and an empty
    // line goes out as a bare CR LF.
    std::string record = std::string(line, length) + "\r\n";
    std::string answer;
    // Unlike Command, this sends nothing a second time: silence, a NAK or another byte ends the
    // upload.
    if (session.Exchange(LinkRequest::Bytes(1).Sending(record.data(), record.size()), answer) !=
            LinkResult::kDone ||
        answer[0] != char(kAck)) {
        EndWithLinkFailure(IDS_QMV_COMMUNICATIONS_ERROR);
        return;
    }
    ++records;
    char counter[64];
    snprintf(counter, sizeof counter, "%s %d", Text(IDS_RECORD_PREFIX).c_str(), records);
    SetDlgItemTextA(GetHandle(), IDC_SENDING_PLACEHOLDER, counter);
    // Tested after the count, so a line acknowledged before the cancel took effect is still shown
    // as sent.
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    StartTimer();
}

void QMVBSendDlg::Step() {
    if (!port) return;
    // When Start succeeds, the same tick goes on to send the first line.
    if (!started && !Start()) return;
    SendNextLine();
}

int RunQmvbSendDialog(HWND owner, DevicePortSettings& settings, int operation) {
    TWindow parent(owner);
    QMVBSendDlg dialog(owner ? &parent : nullptr, &settings);
    // Must be set before Execute, because SetupWindow and Start choose the job by it.
    dialog.operation = operation;
    return dialog.Execute();
}
