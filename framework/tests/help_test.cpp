// Context help: the module's help file and the help keys of a message loop.
#include "framework/help.h"

#include "fwtest.h"

#include <gtest/gtest.h>

namespace {

MSG Message(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return MSG{nullptr, message, wParam, lParam, 0, {}};
}

// Sets the thread's key state as if F1 and Shift were held or not.
void HoldKeys(bool f1, bool shift) {
    // The whole table is read first and written back with two entries changed, so the other keys
    // keep their state. The high bit, 0x80, is the one that means "down".
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_F1] = f1 ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Members are built in this order: the help file is on disk and the recorder installed before
// SetUp lets help look for its file. They go in reverse, so help is destroyed while the recorder
// still takes calls.
class HelpKeys : public testing::Test {
protected:
    void SetUp() override { help.SetHelpFile(); }
    // The key state belongs to the thread, which goes on to run other tests, so held keys must not
    // outlive this one.
    void TearDown() override { HoldKeys(false, false); }
    fwtest::ProgramHelpFile file;
    fwtest::HelpRecorder recorder;
    SHelp help;
};

TEST(HelpFile, IsTheModulesHlpFileWhenItExists) {
    SHelp without;
    without.SetHelpFile();
    EXPECT_EQ(without.GetHelpFile(), "");
    fwtest::HelpRecorder recorder;
    EXPECT_FALSE(without.WinHelp(nullptr, HELP_CONTEXT, 10300));
    EXPECT_TRUE(fwtest::HelpRecorder::Calls().empty()) << "no help file, no help call";

    // The file appears only now because its existence counts when SetHelpFile is called.
    fwtest::ProgramHelpFile file;
    SHelp with;
    with.SetHelpFile();
    EXPECT_EQ(with.GetHelpFile(), file.Path());
    EXPECT_TRUE(with.WinHelp(nullptr, HELP_CONTEXT, 10300));
    EXPECT_TRUE(with.HelpShown());
    with.CloseHelp(nullptr);
    EXPECT_FALSE(with.HelpShown());
    EXPECT_EQ(
        fwtest::HelpRecorder::Calls(),
        (std::vector<fwtest::HelpCall>{{file.Path(), HELP_CONTEXT, 10300}, {file.Path(), HELP_QUIT, 0}}));
}

TEST_F(HelpKeys, F1ShowsTheContextOrTheIndex) {
    struct Case {
        bool shift;
        DWORD context;
        bool handled;
        std::vector<fwtest::HelpCall> calls;
    } cases[] = {
        {false, 10300, true, {{file.Path(), HELP_CONTEXT, 10300}}},
        {false, 0, true, {{file.Path(), HELP_INDEX, 0}}},
        {true, 10300, false, {}}, // Shift+F1 help mode is not allowed
    };
    for (const Case& c : cases) {
        // The list of calls is static and shared, so each case has to start from an empty one.
        fwtest::HelpRecorder::Calls().clear();
        // F1 arrives as the message itself; only Shift is read from the key state.
        HoldKeys(false, c.shift);
        EXPECT_EQ(help.PreProcessMsg(nullptr, Message(WM_KEYDOWN, VK_F1), c.context), c.handled);
        EXPECT_EQ(fwtest::HelpRecorder::Calls(), c.calls);
    }
    EXPECT_FALSE(help.PreProcessMsg(nullptr, Message(WM_KEYDOWN, VK_F2), 1));
    EXPECT_FALSE(help.PreProcessMsg(nullptr, Message(WM_MOUSEMOVE), 1)) << "outside help mode";
}

TEST_F(HelpKeys, F1OnAHighlightedMenuCommandShowsHelpForTheCommand) {
    HWND window =
        CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Without F1 a command is a command.
    EXPECT_FALSE(help.PreProcessMsg(window, Message(WM_COMMAND, 101), 0));
    EXPECT_FALSE(help.PreProcessMsg(window, Message(WM_ENTERIDLE, MSGF_MENU), 0));

    HoldKeys(true, false);
    // An idle menu with F1 down starts help mode. The mode then lasts after the key is released,
    // until the command arrives.
    EXPECT_TRUE(help.PreProcessMsg(window, Message(WM_ENTERIDLE, MSGF_MENU), 0));
    EXPECT_TRUE(help.InHelpMode());
    // The highlighted item is chosen by a posted Return key.
    MSG posted;
    ASSERT_TRUE(PeekMessageA(&posted, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(posted.wParam, WPARAM(VK_RETURN));
    HoldKeys(false, false);
    EXPECT_TRUE(help.PreProcessMsg(window, Message(WM_INITMENU), 0)) << "help mode takes menu set-up";
    // The command is swallowed and its id, 101, becomes the help context.
    EXPECT_TRUE(help.PreProcessMsg(window, Message(WM_COMMAND, MAKEWPARAM(101, 0)), 0));
    EXPECT_FALSE(help.InHelpMode());
    EXPECT_EQ(fwtest::HelpRecorder::Calls(),
              (std::vector<fwtest::HelpCall>{{file.Path(), HELP_CONTEXT, 101}}));
    DestroyWindow(window);
}

} // namespace
