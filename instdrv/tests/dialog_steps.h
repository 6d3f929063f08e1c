// Steps of the scripts that drive the text link's and the total stations' transfer dialogs:
// waiting for a dialog's result, reading what it shows, and keeping a picture of it.
#pragma once

#include "../resource.h"
#include "dialogscript.h"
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

} // namespace instdrv_test
