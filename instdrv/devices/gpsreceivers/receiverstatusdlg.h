// The card status window of the HXW3A and HXW4 receivers: the transfer dialog layout "Sending"
// under the caption "Status", which queries the receiver's memory card once, from the first
// tick of timer 1 after it is shown, and writes card type, size, free space, battery and
// write protection into its text lines; a failed query shows "Error getting status." and its
// detail. The user closes it with its one button, relabelled "&Ok".
#pragma once

#include "commbasedlg.h"

#include <stdint.h>

class HXW3Comm;
class HXW4Comm;

// The operation the devices ask for: the card status (the card utility's button id).
const int kCardStatusOperation = 116;

// What a card status query answers.
struct ReceiverCardStatus {
    const char* cardType = "";
    uint32_t sizeK = 0;
    uint32_t freeBytes = 0;
    bool batteryLow = false;
    bool writeProtected = false;
};

class ReceiverCardStatusDlg : public CommBaseDlg {
public:
    ReceiverCardStatusDlg(TWindow* parent, int operation, CommBase* comm);
    void SetupWindow() override;

    int operation;

protected:
    // Timer 1: the operation, once.
    void Step() override;
    void ShowCardStatus();
    virtual bool QueryCardStatus(ReceiverCardStatus* status) = 0;
    // The text under "Error getting status." after a failed query; null for none.
    virtual const char* FailureDetail(std::string* buffer) = 0;
};

class HXW3UtilDlg : public ReceiverCardStatusDlg {
public:
    HXW3UtilDlg(TWindow* parent, int operation, HXW3Comm* comm);

protected:
    bool QueryCardStatus(ReceiverCardStatus* status) override;
    // The text of the link's last error id; none when nothing was recorded.
    const char* FailureDetail(std::string* buffer) override;

private:
    HXW3Comm* comm_;
};

class HXW4UtilDlg : public ReceiverCardStatusDlg {
public:
    HXW4UtilDlg(TWindow* parent, int operation, HXW4Comm* comm);

protected:
    bool QueryCardStatus(ReceiverCardStatus* status) override;
    // Always empty: the frame link keeps no id of its own.
    const char* FailureDetail(std::string* buffer) override;

private:
    HXW4Comm* comm_;
};
