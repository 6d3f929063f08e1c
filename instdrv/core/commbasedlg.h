// CommBaseDlg: the base of every transfer dialog of the instrument library, and IdleProc, the
// idle procedure that keeps such a dialog alive while its link waits on the serial port.
//
// A transfer never runs from the dialog's set-up: the set-up arms timer 1 at 0 ms, and the
// timer's handler kills it and runs one Step. During a step the link waits through its link
// session (or the serial library), which calls IdleProc; IdleProc dispatches the dialog's
// messages, so a press of Cancel cancels the transfer and the wait ends at its next idle call.
// The dialog ends when the user presses its one button: Cancel while the transfer runs (result
// 2), and, once ShowResult has relabelled it "&Ok", 1 after a transfer that succeeded, else 2.
//
// The dialog's transfer runs on one link session (TransferSession: its link's, or the one a
// derived dialog opens for itself) and is cancelled through that session's cancel token
// (TransferToken; a dialog without a session keeps a token of its own): the set-up resets it,
// and Cancel and the closing of the window cancel it. A Cancel pressed during a wait reaches
// the dialog through IdleProc, which the session's waits call, and ends the wait within a poll
// round; a device's Connect and a copy of a file reset the token of their link's session.
//
// Whatever the dialog put into its link (status and progress callbacks, idle procedure) it
// takes back when its window goes, so that no callback of the link reaches a dialog that is
// gone: a link may outlive the dialog (a device keeps its link from Connect to Disconnect).
#pragma once

#include <windows.h>

#include "framework/dialog.h"
#include "instdrv/commbase.h"

class TGauge;

// The idle procedure of the transfer dialogs (user data: the dialog's window). While the
// dialog's transfer is not cancelled it takes at most one waiting message of the thread and
// lets the dialog handle it as a dialog message, or translates and dispatches it; it answers 1
// while the transfer goes on and 0 once it is cancelled, which ends the wait. A window that is
// gone counts as cancelled (its clean-up cancelled its transfer); no window, or one that is no
// transfer dialog, never does. Exported.
extern "C" int IdleProc(__CDB* port, uint32_t userData);

class CommBaseDlg : public SDialog {
public:
    // The link may be null: a dialog that opens its own port installs nothing.
    CommBaseDlg(TWindow* parent, CommBase* link, TResId resourceId = TResId(151));
    ~CommBaseDlg() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    // Button 2, Cancel or, after ShowResult, "&Ok": kills timer 1, cancels the transfer's
    // token and ends the dialog (1 after a result of success, else 2).
    void CmCancel() override;
    // The session of the transfer: the link's; null without a link.
    virtual LinkSession* TransferSession();
    // The cancel token of the transfer: its session's, or the dialog's own without a session.
    CancelToken& TransferToken();
    // Whether the transfer was cancelled: its token.
    bool TransferCancelled();

    // Relabels button 2 "&Ok", shows the text (empty for none) in the status line and, when
    // given, the second text in control 106; the dialog stays until the button is pressed.
    void ShowResult(bool succeeded, const char* text, const char* secondText = nullptr);
    // While the transfer is not cancelled, takes the next path of the selected-file list into
    // the path buffer and points the file name behind its last backslash: 1; otherwise the
    // file name pointer is cleared: 0.
    int NextSelectedFile();

    // The selected-file list's paths (as NextSelectedFile takes them) as a chain of send
    // nodes, and the chain freed.
    SendFileNode* TakeSelectedFiles();
    static void FreeSendFiles(SendFileNode* files);

    // The progress callbacks' work on the dialog whose window their user data names: the
    // status line as the text of the string prefix (none for 0), a blank and the text; the
    // gauge. Nothing for 0 or a window that is no transfer dialog.
    static void ShowStatusOf(uint32_t dialog, UINT prefix, const char* text);
    static void ShowProgressOf(uint32_t dialog, int percent);

    // The status line (control 111).
    void SetStatus(const char* text);
    // The gauge shows the percent; nothing for a dialog without gauge.
    void SetProgress(int percent);

    CommBase* link;       // borrowed; may be null
    char path[260];       // the last path taken by NextSelectedFile
    char* fileName;       // its name part, in path; null when none was taken
    HWND idleWindow;      // the window IdleProc gets as user data: the dialog's own
    bool resultSucceeded; // what the last ShowResult was told

protected:
    // One step of the transfer, run from timer 1 after it was killed.
    virtual void Step() {}
    void StartTimer();
    void StopTimer();
    // Puts the callbacks into the link with this dialog's window as user data.
    void InstallCallbacks(CommStatusProc status, CommProgressProc progress);
    // Puts the gauge in place of control 102, which goes.
    void PlaceGauge();
    void HideControl(int id);
    // A string of the library's table.
    static std::string Text(UINT id);

    TGauge* gauge_ = nullptr; // a child window object: the window deletes it

private:
    void EvTimer(UINT id);
    // Takes back from the link what this dialog installed.
    void ReleaseLink();

    bool resultShown_ = false;
    CancelToken ownToken_; // the token of a dialog without a session
    static const TResponse Responses[];
};
