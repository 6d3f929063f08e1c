// Steps of the scripts that drive the transfer dialogs (the links' own, the text link's, the
// feature-code link's and the total stations'): waiting for a dialog's result, reading what it
// shows, and keeping a picture of it.
#pragma once

#include "../resource.h"
#include "commbasedlg.h"
#include "dialogscript.h"
#include "faulty_line.h"
#include "hostile_line.h"
#include "instdrv/selectedfiles.h"
#include "link_clock.h"
#include "link_fixture.h"
#include "scripted_driver.h"
#include "snapshot.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace instdrv_test {

using DialogStep = std::function<void(HWND)>;

// The fixture of a transfer dialog's tests: the link fixture with the scripted instrument
// plugged in on the line given (the faulty one delays each byte by up to kLongFaultyDelay ms),
// and the list of selected files cleared before and after.
class DialogLinkFixture : public LinkTest {
protected:
    explicit DialogLinkFixture(Line line) : line_(line) {}
    void SetUp() override {
        LinkTest::SetUp();
        hlc_ClearSelectedFiles();
        instrument.PlugInto(creation);
        FaultyLine(instrument, line_, kLongFaultyDelay);
    }
    void TearDown() override {
        hlc_ClearSelectedFiles();
        LinkTest::TearDown();
    }

private:
    Line line_;
};

class ScriptOwner : public testkit::DialogScriptOwner {
public:
    explicit ScriptOwner(const char* title = "Text link owner")
        : DialogScriptOwner(title, 60, 60, 520, 400) {}
};

inline std::string ItemText(HWND dialog, int id) {
    return testkit::WindowText(GetDlgItem(dialog, id));
}

// Runs again at the next idle until the transfer dialog shows its result, then does the
// action; gives up with a failure (and Cancel) after many idles, so that a dialog that never
// ends cannot hang the test.
inline DialogStep WhenResultShown(testkit::DialogScriptOwner& owner, DialogStep action) {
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
        if (screenshot) Snapshot(d, screenshot);
        testkit::PostCommand(d, IDCANCEL);
    });
}

// One run of a transfer dialog under a row of the hostile table: the hostility's own part from
// the dialog's first step (the port made to fail 300 ms in, or Cancel pressed 2000 ms in from
// within a wait), and the outcome's time (from the start, or from the press), text and result.
struct HostileDialogRun {
    HostileDialogRun(Hostility what, ScriptedInstrument& line, LinkTestClock& linkClock)
        : hostility(what), instrument(line), clock(linkClock), start(serialio_test::TestClock::Now()),
          press(start + 2000, [this] {
              PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
              return true;
          }) {}
    HostileDialogRun(const HostileDialogRun&) = delete;
    HostileDialogRun& operator=(const HostileDialogRun&) = delete;

    // In the dialog's first step, once its port is open. The press is posted from within a wait
    // on the port, and the transfer dialogs' IdleProc, called after it, takes it as a press
    // during a wait reaches the dialog.
    void Begin(__CDB* port, HWND transferDialog) {
        if (hostility == Hostility::kVanishedPort) VanishAt(instrument, start + 300, LLC_ERR_NO_SUCH_PORT);
        if (hostility == Hostility::kCancel) {
            dialog = transferDialog;
            press.OnPortIdle(clock, port, IdleProc, uint32_t(uintptr_t(transferDialog)));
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
        const DWORD pressedAt = PressedAt();
        if (pressedAt) {
            end = serialio_test::TestClock::Now();
            outcome.text = result == IDCANCEL ? "ended with Cancel" : "went on";
        }
        outcome.failed = result != IDOK;
        outcome.took = end - (pressedAt ? pressedAt : start);
        return outcome;
    }
    // The test-clock time of the press, the test's own or the one at 2000 ms; 0: none.
    DWORD PressedAt() const { return ownPressAt ? ownPressAt : press.DoneAt(); }

    Hostility hostility;
    ScriptedInstrument& instrument;
    LinkTestClock& clock;
    DWORD start;
    HWND dialog = nullptr;
    CancelAt press;
    DWORD ownPressAt = 0; // a press the test makes itself (at an idle of the dialog)
    DWORD end = 0;
    HostileOutcome outcome;
};

} // namespace instdrv_test
