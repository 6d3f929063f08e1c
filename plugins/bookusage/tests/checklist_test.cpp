// The check list over a window of the test's own: the state rules of two- and three-state
// lists, the pictures it shows, and the user's toggles by the space bar and by a click.
#include <gtest/gtest.h>

#include <memory>

#include "checklistbox.h"
#include "support.h"
#include "winlib/module.h"
#include "winlib/window.h"

namespace {

// Each test calls Make first, which builds the host window, the list in it and three unchecked
// rows, 0 to 2. Messages then go to the raw handle, as the system would send them, and results are
// read from the list or from the picture shown.
class CheckListTest : public testing::Test {
protected:
    void Make(bool threeState) {
        host = std::make_unique<TWindow>(nullptr, "Check list");
        host->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        host->Attr.X = 30;
        host->Attr.Y = 30;
        host->Attr.W = 300;
        host->Attr.H = 200;
        ASSERT_TRUE(host->Create());
        list = new SCheckListBox(host.get(), 400, 5, 5, 270, 150, threeState, &library);
        ASSERT_TRUE(list->Create());
        tree = list->GetHandle();
        for (const char* text : {"North", "South", "East"})
            list->AddRow(text);
    }
    // Destroying the host takes the list with it, so list and tree dangle from here on.
    void TearDown() override { host.reset(); }
    int Caret() { return int(SendMessageA(tree, TKM_GETCARET, 0, 0)); }
    void SetCaret(int row) { SendMessageA(tree, TKM_SETCARET, WPARAM(row), 0); }

    // Declared before host and so destroyed after it: the list was given this module's address.
    TModule library{"bookusage", butest::UsageLibrary()};
    std::unique_ptr<TWindow> host;
    SCheckListBox* list = nullptr; // the host's child
    HWND tree = nullptr;
};

TEST_F(CheckListTest, NewRowsAreUncheckedAndTheClassIsTheTreeKits) {
    Make(false);
    char className[64] = "";
    GetClassNameA(tree, className, sizeof className);
    EXPECT_STREQ(className, "SoftelTreeControl32");
    // Make has filled rows 0 to 2, so the next index is 3.
    EXPECT_EQ(list->AddRow("West"), 3);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list->GetCheck(row), 0) << row;
        EXPECT_EQ(butest::ShownState(tree, row), 0) << row;
    }
    EXPECT_EQ(butest::RowText(tree, 3), "West");
}

TEST_F(CheckListTest, StatesOfTwoAndThreeStateLists) {
    struct Case {
        bool threeState;
        int set;
        int read; // what the list then holds and shows
    };
    // A state the list cannot hold reads back as 0, such as 2 in a two-state list or 7 in either
    // kind.
    const Case cases[] = {
        {false, 0, 0}, {false, 1, 1}, {false, 2, 0}, {false, 7, 0}, {false, -1, 0},
        {true, 0, 0},  {true, 1, 1},  {true, 2, 2},  {true, 7, 0},
    };
    for (const Case& c : cases) {
        Make(c.threeState);
        // The row is checked first, so that a case expecting 0 proves that SetCheck wrote it:
        // {false, 2, 0} goes from 1 to 0 and not from 0 to 0.
        list->SetCheck(1, 1);
        list->SetCheck(1, c.set);
        EXPECT_EQ(list->GetCheck(1), c.read) << c.threeState << " set " << c.set;
        EXPECT_EQ(butest::ShownState(tree, 1), c.read) << c.threeState << " set " << c.set;
        EXPECT_EQ(list->GetCheck(0), 0) << "the other rows keep theirs";
        list->SetCheck(3, 1); // no such row: nothing
        EXPECT_EQ(list->GetCheck(2), 0);
        // The old window goes before the next case's Make builds another.
        host.reset();
    }
}

TEST_F(CheckListTest, ToggleRunsThroughTheStatesOfTheFocusedRowOnly) {
    Make(true);
    SetCaret(2);
    std::vector<int> seen;
    // Four steps, one more than the cycle has states, show the wrap: 1, 2, 0 and 1 again.
    for (int i = 0; i < 4; ++i) {
        list->ToggleFocused();
        seen.push_back(list->GetCheck(2));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(list->GetCheck(0), 0);
    EXPECT_EQ(list->GetCheck(1), 0);
    host.reset();

    Make(false);
    SetCaret(0);
    list->ToggleFocused();
    EXPECT_EQ(list->GetCheck(0), 1);
    list->ToggleFocused();
    EXPECT_EQ(list->GetCheck(0), 0);
    // A caret of -1 leaves no focused row. Row 0 was toggled twice, so 0 is expected throughout.
    SetCaret(-1);
    list->ToggleFocused();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->GetCheck(row), 0) << "no focused row: nothing";
}

TEST_F(CheckListTest, SpaceBarTogglesTheFocusedRowAfterTheKeyIsProcessed) {
    Make(false);
    SetFocus(tree);
    SetCaret(1);
    // SendMessage returns when the key has been handled, so the picture can be read at once,
    // without pumping messages.
    SendMessageA(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
    EXPECT_EQ(butest::ShownState(tree, 1), 1);
    // The key went to the control first: a down arrow still moves the caret, and toggles
    // nothing.
    SendMessageA(tree, WM_KEYDOWN, VK_DOWN, 0x01500001);
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(butest::ShownState(tree, 2), 0);
    SendMessageA(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
    EXPECT_EQ(butest::ShownState(tree, 2), 1);
    SendMessageA(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
    EXPECT_EQ(butest::ShownState(tree, 2), 0);
    EXPECT_EQ(butest::ShownState(tree, 1), 1);

    SetCaret(-1);
    // Without a caret the key changes nothing: row 1 keeps its tick from the first key, and row 2
    // was ticked and unticked.
    SendMessageA(tree, WM_KEYDOWN, VK_SPACE, 0x00390001);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->GetCheck(row), row == 1 ? 1 : 0) << row;
}

TEST_F(CheckListTest, ClickOnARowsPictureFocusesAndTogglesIt) {
    Make(false);
    // The caret starts on another row, so that finding it on row 2 afterwards proves the click
    // moved it.
    SetCaret(0);
    butest::ClickPicture(tree, 2);
    // The click is only posted; nothing happens until the queue is pumped.
    butest::Pump();
    EXPECT_EQ(Caret(), 2);
    EXPECT_EQ(butest::ShownState(tree, 2), 1);
    EXPECT_EQ(butest::ShownState(tree, 0), 0);
    // Row 2 has the focus already, and a click on it still toggles.
    butest::ClickPicture(tree, 2);
    butest::Pump();
    EXPECT_EQ(butest::ShownState(tree, 2), 0);
}

} // namespace
