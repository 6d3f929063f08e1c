// The text input dialog, run modally for real: its owner types into it from the WM_ENTERIDLE
// that the dialog's loop sends whenever it runs out of messages, and presses OK or Cancel.
#include "winlib/inputdialog.h"

#include "testkit.h"

#include "dialogscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The dialog's parent, running the test's script at the dialog's idle messages.
class InputOwner : public testkit::DialogScriptOwner {
public:
    InputOwner() : DialogScriptOwner("Input owner", 80, 80, 400, 300) { cancelWhenDone = true; }
};

void Type(HWND dialog, const char* text) {
    HWND edit = GetDlgItem(dialog, TInputDialog::kTextId);
    for (; *text; ++text)
        PostMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(*text)), 1);
}

struct InputCase {
    const char* what;
    const char* typed;
    std::function<void(HWND dialog)> close;
    int result;
    const char* buffer; // afterwards
};

TEST(InputDialog, AnswersTheTypedTextOnOkAndNothingOnCancel) {
    auto click = [](int id) {
        return [id](HWND dialog) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); };
    };
    InputCase cases[] = {
        {"OK", "Peg 12", click(IDOK), IDOK, "Peg 12"},
        {"Enter presses OK", "CP-7",
         [](HWND d) { PostMessageA(GetDlgItem(d, TInputDialog::kTextId), WM_KEYDOWN, VK_RETURN, 1); }, IDOK,
         "CP-7"},
        {"the text stops at the maximum length", "ABCDEFGHIJKLMNOP", click(IDOK), IDOK, "ABCDEFGHIJKL"},
        {"Cancel", "Peg 12", click(IDCANCEL), IDCANCEL, "Field&1"},
        {"Escape cancels", "Peg 12",
         [](HWND d) { PostMessageA(GetDlgItem(d, TInputDialog::kTextId), WM_KEYDOWN, VK_ESCAPE, 1); },
         IDCANCEL, "Field&1"},
    };
    for (const InputCase& c : cases) {
        InputOwner owner;
        char buffer[13] = "Field&1"; // at most 12 characters
        TInputDialog dialog(&owner, "Rename Field", "Rename: Field&1", buffer, sizeof buffer);
        std::string caption, prompt, initial, shown;
        bool ownerDisabled = false;
        owner.steps = {
            [&](HWND d) {
                caption = testkit::WindowText(d);
                prompt = testkit::WindowText(GetDlgItem(d, TInputDialog::kPromptId));
                initial = testkit::WindowText(GetDlgItem(d, TInputDialog::kTextId));
                ownerDisabled = !IsWindowEnabled(owner.GetHandle());
                if (&c == &cases[0]) {
                    // The loop shows the dialog on its first idle turn: drawn here at once.
                    RedrawWindow(d, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                    testkit::SaveScreenshot(d, "inputdialog");
                }
                Type(d, c.typed); // over the selected initial text
            },
            [&](HWND d) {
                shown = testkit::WindowText(GetDlgItem(d, TInputDialog::kTextId));
                c.close(d);
            },
        };
        EXPECT_EQ(dialog.Execute(), c.result) << c.what;
        EXPECT_STREQ(buffer, c.buffer) << c.what;
        EXPECT_EQ(caption, "Rename Field") << c.what;
        EXPECT_EQ(prompt, "Rename: Field&1") << c.what;
        EXPECT_EQ(initial, "Field&1") << c.what;
        EXPECT_EQ(shown, std::string(c.typed).substr(0, 12)) << c.what;
        EXPECT_TRUE(ownerDisabled) << c.what;
        EXPECT_TRUE(IsWindowEnabled(owner.GetHandle())) << c.what;
        EXPECT_EQ(dialog.GetHandle(), nullptr) << c.what;
        EXPECT_EQ(owner.next, owner.steps.size()) << c.what;
    }
}

} // namespace
