// The transfer dialogs' base and the idle procedure; see commbasedlg.h.
#include "commbasedlg.h"

#include "instdrv/selectedfiles.h"
#include "librarystrings.h"
#include "winlib/gauge.h"
#include "../resource.h"

#include <string.h>

#include <string>

namespace {

const UINT_PTR kStepTimer = 1;

CommBaseDlg* TransferDialogOf(uint32_t dialog) {
    if (!dialog) return nullptr;
    // The cast gives null for a window of another class, so callers must check the result.
    return dynamic_cast<CommBaseDlg*>(TWindow::FromHandle(reinterpret_cast<HWND>(uintptr_t(dialog))));
}

// Whether the transfer of the dialog whose window the idle procedure was given is cancelled. A
// window that is gone ended its transfer as it closed; a window that is no transfer dialog (or
// none) has no transfer to cancel.
bool TransferOfWindowCancelled(uint32_t userData) {
    if (!userData) return false;
    if (!IsWindow(reinterpret_cast<HWND>(uintptr_t(userData)))) return true;
    CommBaseDlg* dialog = TransferDialogOf(userData);
    return dialog && dialog->TransferCancelled();
}

} // namespace

extern "C" int IdleProc(__CDB*, uint32_t userData) {
    if (TransferOfWindowCancelled(userData)) return 0;
    MSG message;
    // The null window takes messages for every window of the thread, so the rest of the program
    // also stays responsive during a wait.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        HWND dialog = reinterpret_cast<HWND>(uintptr_t(userData));
        if (message.message == WM_QUIT) {
            // The program is ending: the quit goes on to the loop that waits for it.
            PostQuitMessage(int(message.wParam));
        } else if (!(dialog && IsWindow(dialog) && IsDialogMessageA(dialog, &message))) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // The message just handled may have been the Cancel press or may have destroyed the window, so
    // the state is looked up anew from the handle instead of through a kept dialog pointer.
    return TransferOfWindowCancelled(userData) ? 0 : 1;
}

const TResponse CommBaseDlg::Responses[] = {
    On<WM_TIMER, &CommBaseDlg::EvTimer>(),
};

CommBaseDlg::CommBaseDlg(TWindow* parent, CommBase* link, TResId resourceId)
    : SDialog(parent, resourceId, false, nullptr), link(link), fileName(nullptr), idleWindow(nullptr),
      resultSucceeded(false) {
    path[0] = '\0';
}

CommBaseDlg::~CommBaseDlg() {
    ReleaseLink();
}

bool CommBaseDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

std::string CommBaseDlg::Text(UINT id) {
    return LibraryString(id);
}

void CommBaseDlg::SetupWindow() {
    SDialog::SetupWindow();
    ::SetFocus(GetDlgItem(IDCANCEL));
    // A token left cancelled by an earlier transfer on the same session would otherwise stop this
    // one before its first step.
    TransferToken().Reset();
    // The handle is kept apart from the window, so ReleaseLink can still recognise this dialog's
    // entries in the link when the destructor calls it.
    idleWindow = GetHandle();
    if (link) {
        const uint32_t data = uint32_t(uintptr_t(idleWindow));
        link->SetIdleProc(IdleProc, data);
        // A link that is connected already waits on an open port.
        if (link->port) LlcSetPortIdleProc(link->port, IdleProc, data);
    }
}

void CommBaseDlg::CleanupWindow() {
    StopTimer();
    TransferToken().Cancel();
    ReleaseLink();
    SDialog::CleanupWindow();
}

// Each entry is cleared only if its user data is this dialog's window, so what another dialog has
// installed since stays. A second call, from the destructor after the clean-up, finds nothing more
// to clear. The link is read here, so it must outlive the dialog object.
void CommBaseDlg::ReleaseLink() {
    if (!link || !idleWindow) return;
    const uint32_t data = uint32_t(uintptr_t(idleWindow));
    if (link->statusUserData == data) {
        link->statusProc = nullptr;
        link->statusUserData = 0;
    }
    if (link->progressUserData == data) {
        link->progressProc = nullptr;
        link->progressUserData = 0;
    }
    if (link->idleProc == IdleProc && link->idleUserData == data) {
        link->SetIdleProc(nullptr, 0);
        if (link->port) LlcSetPortIdleProc(link->port, nullptr, 0);
    }
}

LinkSession* CommBaseDlg::TransferSession() {
    return link ? &link->Session() : nullptr;
}

// The session is asked for on every call, since a derived dialog may get one only later; do not
// keep the reference across such a change.
CancelToken& CommBaseDlg::TransferToken() {
    LinkSession* session = TransferSession();
    return session ? session->Token() : ownToken_;
}

bool CommBaseDlg::TransferCancelled() {
    return TransferToken().Cancelled();
}

void CommBaseDlg::CmCancel() {
    StopTimer();
    TransferToken().Cancel();
    // A press during the transfer gives IDCANCEL because no result was shown yet; after
    // ShowResult(true) the same button gives IDOK, after ShowResult(false) again IDCANCEL.
    EndModal(resultShown_ && resultSucceeded ? IDOK : IDCANCEL);
}

void CommBaseDlg::ShowResult(bool succeeded, const char* text, const char* secondText) {
    resultShown_ = true;
    resultSucceeded = succeeded;
    HWND button = GetDlgItem(IDCANCEL);
    SetWindowTextA(button, Text(IDS_OK_BUTTON).c_str());
    InvalidateRect(button, nullptr, TRUE);
    SetStatus(text ? text : "");
    if (secondText) SetDlgItemTextA(GetHandle(), IDC_SENDING_SECOND_TEXT, secondText);
}

int CommBaseDlg::NextSelectedFile() {
    if (!TransferCancelled() && hlc_GetSelectedFile(path, int(sizeof path) - 1)) {
        // For C:\data\a.plt the name is a.plt; a path without a backslash is its own name. The
        // name points into path, so the next call overwrites it.
        char* lastSlash = strrchr(path, '\\');
        fileName = lastSlash ? lastSlash + 1 : path;
        return 1;
    }
    fileName = nullptr;
    return 0;
}

void CommBaseDlg::SetStatus(const char* text) {
    SetDlgItemTextA(GetHandle(), IDC_SENDING_STATUS, text ? text : "");
}

void CommBaseDlg::SetProgress(int percent) {
    if (gauge_) gauge_->SetValue(percent);
}

// Timer messages have low priority, so waiting posted messages are handled before the step begins.
void CommBaseDlg::StartTimer() {
    ::SetTimer(GetHandle(), kStepTimer, 0, nullptr);
}

void CommBaseDlg::StopTimer() {
    // Without a window the call would address a timer of the thread instead of the dialog's.
    if (GetHandle()) ::KillTimer(GetHandle(), kStepTimer);
}

void CommBaseDlg::EvTimer(UINT id) {
    if (id != kStepTimer) return;
    // The step dispatches messages through IdleProc while it waits. A timer still running would be
    // delivered there and start a second step inside the first, so a further step has to be armed
    // again with StartTimer.
    StopTimer();
    Step();
}

// The window must exist by now: its handle is the user data by which ShowStatusOf and
// ShowProgressOf find the dialog and ReleaseLink finds the entries.
void CommBaseDlg::InstallCallbacks(CommStatusProc status, CommProgressProc progress) {
    if (!link) return;
    const uint32_t data = uint32_t(uintptr_t(GetHandle()));
    link->statusProc = status;
    link->statusUserData = data;
    link->progressProc = progress;
    link->progressUserData = data;
}

void CommBaseDlg::PlaceGauge() {
    HWND placeholder = GetDlgItem(IDC_SENDING_PLACEHOLDER);
    if (!placeholder || gauge_) return;
    RECT area;
    ::GetWindowRect(placeholder, &area);
    // The rectangle is converted from screen to client coordinates as two points: left 300 and
    // right 500 with the client area at 250 become 50 and 250, width 200.
    MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&area), 2);
    gauge_ = new TGauge(this, "%d%%", IDC_SENDING_GAUGE, area.left, area.top, area.right - area.left,
                        area.bottom - area.top);
    gauge_->Create();
    DestroyWindow(placeholder);
}

void CommBaseDlg::HideControl(int id) {
    ::ShowWindow(GetDlgItem(id), SW_HIDE);
}

SendFileNode* CommBaseDlg::TakeSelectedFiles() {
    SendFileNode* files = nullptr;
    // tail points at the link to fill next, first the head and then each node's next, so the files
    // keep their order. A cancel ends the loop and leaves the chain taken so far; no file gives
    // null. The caller frees the chain with FreeSendFiles.
    SendFileNode** tail = &files;
    while (NextSelectedFile()) {
        SendFileNode* node = new SendFileNode();
        memcpy(node->path, path, sizeof node->path);
        *tail = node;
        tail = &node->next;
    }
    return files;
}

void CommBaseDlg::FreeSendFiles(SendFileNode* files) {
    while (files) {
        // The next pointer is read before the node that holds it is deleted.
        SendFileNode* next = files->next;
        delete files;
        files = next;
    }
}

void CommBaseDlg::ShowStatusOf(uint32_t dialog, UINT prefix, const char* text) {
    CommBaseDlg* target = TransferDialogOf(dialog);
    if (!target) return;
    std::string line = text ? text : "";
    if (prefix) line = LibraryString(prefix) + " " + line;
    target->SetStatus(line.c_str());
}

void CommBaseDlg::ShowProgressOf(uint32_t dialog, int percent) {
    if (CommBaseDlg* target = TransferDialogOf(dialog)) target->SetProgress(percent);
}
