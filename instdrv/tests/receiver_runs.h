// What the receiver links' tests share about one run of an operation: the cancel of a hostile
// case (the session's token, at a time of the test clock, through the port's idle procedure, as
// a press of Cancel reaches a link that waits), and what a receive came to on the PC.
#pragma once

#include "hostile_line.h"
#include "instdrv/commbase.h"
#include "instdrv/linksession.h"
#include "scripted_driver.h"
#include "testkit.h"

#include <windows.h>
#include <stdint.h>

#include <string>

namespace instdrv_test {

// Cancels the session's token at the first idle round of the port at or after the time that
// `at` holds (0: not yet), which the test may set while the operation runs.
class CancelWhenDue {
public:
    CancelWhenDue(LinkSession& session, const DWORD& at) : session_(session), at_(at) {}
    void Install(__CDB* port) { LlcSetPortIdleProc(port, Idle, uint32_t(uintptr_t(this))); }

private:
    static int Idle(__CDB*, uint32_t data) {
        CancelWhenDue& self = *reinterpret_cast<CancelWhenDue*>(uintptr_t(data));
        if (self.at_ && serialio_test::TestClock::Now() >= self.at_) self.session_.Token().Cancel();
        return 1;
    }
    LinkSession& session_;
    const DWORD& at_;
};

// A receive and what it left: its answer and error text, and whether the file (named as the
// record names it, in the folder of its PC path) was claimed, with its bytes, or another new
// file was left beside it.
struct ReceiveOutcome {
    int received = 0;
    std::string text, file;
    bool claimed = false, partial = false;
    bool operator==(const ReceiveOutcome& o) const {
        return received == o.received && text == o.text && file == o.file;
    }
};

// Runs the receive into the folder and removes what it claimed, so that the next run starts
// from the same folder.
inline ReceiveOutcome ReceiveInto(CommBase& link, DeviceFileRecord& file, const std::string& folder) {
    FolderWatch watch(folder);
    ReceiveOutcome outcome;
    outcome.received = link.ReceiveFile(&file);
    outcome.text = link.errorText;
    outcome.claimed = watch.Claimed(file.name);
    outcome.partial = watch.OtherNewFile(file.name);
    if (outcome.claimed) outcome.file = testkit::ReadFileBytes(file.pcPath);
    DeleteFileA(file.pcPath);
    return outcome;
}

} // namespace instdrv_test
