// Steps of the scripts that drive the text link's and the total stations' transfer dialogs:
// waiting for a dialog's result, reading what it shows, and keeping a picture of it.
#pragma once

#include "../resource.h"
#include "commbasedlg.h"
#include "dialogscript.h"
#include "hostile_line.h"
#include "link_clock.h"
#include "scripted_driver.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace instdrv_test {

using DialogStep = std::function<void(HWND)>;

class ScriptOwner : public testkit::DialogScriptOwner {
public:
    ScriptOwner() : DialogScriptOwner("Text link owner", 60, 60, 520, 400) {}
};

inline std::string ItemText(HWND dialog, int id) {
    return testkit::WindowText(GetDlgItem(dialog, id));
}

// Runs again at the next idle until the transfer dialog shows its result, then does the
// action; gives up with a failure (and Cancel) after many idles.
inline DialogStep WhenResultShown(ScriptOwner& owner, DialogStep action) {
    auto tries = std::make_shared<int>(0);
    return [&owner, action, tries](HWND d) {
        if (ItemText(d, IDCANCEL) != "&Ok") {
            if (++*tries < 20000) {
                --owner.next;
                return;
            }
            ADD_FAILURE() << "the dialog shows no result";
            testkit::PostCommand(d, IDCANCEL);
            return;
        }
        action(d);
    };
}

// What a transfer dialog showed at its end, read by the step that closes it.
struct ShownResult {
    std::string caption, status, second, line102, line108;
};

inline DialogStep ReadAndClose(ScriptOwner& owner, ShownResult& shown, const char* screenshot = nullptr) {
    return WhenResultShown(owner, [&shown, screenshot](HWND d) {
        shown = {testkit::WindowText(d), ItemText(d, IDC_SENDING_STATUS),
                 ItemText(d, IDC_SENDING_SECOND_TEXT), ItemText(d, IDC_SENDING_PLACEHOLDER),
                 ItemText(d, IDC_SENDING_TEXT_108)};
        if (screenshot) {
            RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            testkit::PumpMessages(300);
            testkit::SaveScreenshot(d, screenshot);
        }
        testkit::PostCommand(d, IDCANCEL);
    });
}

// Presses the dialog's Cancel at a time of the test clock from within a wait on its port: the
// port's idle procedure becomes this one, which posts the press and then lets the transfer
// dialogs' IdleProc take it, as a press during a wait reaches the dialog.
struct CancelPressAt {
    DWORD at;
    HWND dialog = nullptr;
    DWORD pressedAt = 0; // 0 until pressed

    void Install(__CDB* port, HWND transferDialog) {
        dialog = transferDialog;
        LlcSetPortIdleProc(port, &CancelPressAt::Idle, uint32_t(uintptr_t(this)));
    }
    static int Idle(__CDB* port, uint32_t data) {
        CancelPressAt& self = *reinterpret_cast<CancelPressAt*>(uintptr_t(data));
        if (!self.pressedAt && serialio_test::TestClock::Now() >= self.at) {
            self.pressedAt = serialio_test::TestClock::Now();
            PostMessageA(GetDlgItem(self.dialog, IDCANCEL), BM_CLICK, 0, 0);
        }
        return IdleProc(port, uint32_t(uintptr_t(self.dialog)));
    }
};

// One run of a transfer dialog under a row of the hostile table: the hostility's own part from
// the dialog's first step (the port made to fail 300 ms in, or Cancel pressed 2000 ms in from
// within a wait), and the outcome's time (from the start, or from the press), text and result.
struct HostileDialogRun {
    HostileDialogRun(Hostility what, ScriptedInstrument& line, LinkTestClock& linkClock)
        : hostility(what), instrument(line), clock(linkClock),
          start(serialio_test::TestClock::Now()), press{start + 2000} {}

    // In the dialog's first step, once its port is open.
    void Begin(__CDB* port, HWND dialog) {
        if (hostility == Hostility::kVanishedPort) VanishAt(instrument, start + 300, LLC_ERR_NO_SUCH_PORT);
        if (hostility == Hostility::kCancel) {
            clock.WakeAt(press.at);
            press.Install(port, dialog);
        }
    }
    // When the dialog shows its result: the text, and the dialog closed.
    void ResultShown(HWND dialog, const std::string& text) {
        end = serialio_test::TestClock::Now();
        outcome.text = text;
        testkit::PostCommand(dialog, IDCANCEL);
    }
    // After the dialog's Execute.
    HostileOutcome& Ended(int result) {
        if (press.pressedAt) {
            end = serialio_test::TestClock::Now();
            outcome.text = result == IDCANCEL ? "ended with Cancel" : "went on";
        }
        outcome.failed = result != IDOK;
        outcome.took = end - (press.pressedAt ? press.pressedAt : start);
        return outcome;
    }

    Hostility hostility;
    ScriptedInstrument& instrument;
    LinkTestClock& clock;
    DWORD start;
    CancelPressAt press;
    DWORD end = 0;
    HostileOutcome outcome;
};

} // namespace instdrv_test
