// QMVBSendDlg: the transfer dialog of the QMV total stations (QMVB9/QMVK, QMV7F/7W, QMV8F) on
// the text link's dialog base, which opens the port. Before its job it identifies the
// instrument: "Xf" answered by ACK, "A" answered by 'A' and an identity line whose characters
// 2 to 4 are "QMV"; a NAK to "Xf", "A" or "Xt" has the command sent once more, and the second
// answer counts. Then it either uploads a PC text file of points ("Xt" first, then one line a
// tick, each answered by ACK) or, with operation 117, clears the instrument's memory after the
// user confirms ("Xt", answered by ACK). Every exchange runs on the dialog's link session and
// waits within the port's receive time-out (the identity line within its 127 characters); a
// Cancel ends the wait within a poll round and a port that fails ends the job with its code.
// The dialog ends with the base's ShowResult.
#pragma once

#include "vqxtextdialogs.h"

const int kQmvbClearMemory = 117;

class QMVBSendDlg : public VQXCommBaseDlg {
public:
    QMVBSendDlg(TWindow* parent, DevicePortSettings* settings);
    ~QMVBSendDlg() override;
    void SetupWindow() override;

    int records = 0;   // lines sent and acknowledged
    int operation = 0; // 0 upload, kQmvbClearMemory
    int started = 0;   // set once the identification has passed

    enum class Identity { kNoReply, kInvalid, kInMenu, kValid };
    Identity Identify();

protected:
    void Step() override;

private:
    // Sends the command and reads one answer byte; after a NAK the command goes once more
    // and the second answer counts. -1 when no byte came.
    int Command(const char* command);
    bool Start();
    // Ends the job when Cancel was pressed or the port failed: true then.
    bool EndedByLink();
    void SendNextLine();

    FILE* file_ = nullptr;
};

// Runs the dialog modally over the owner with the device's port settings and operation: the
// dialog's result (1 after a job that succeeded).
int RunQmvbSendDialog(HWND owner, DevicePortSettings& settings, int operation);
