// The device picker run modally for real through hlc_PickDevice over the test driver
// libraries: an owner window drives each step from the modal loop's idle messages, choosing
// tree items the way a click does (the caret moved, then the tree's selection notification).
#include "drivermanager.h"
#include "hlc_support.h"
#include "hlcclient.h"
#include "../resource.h"

#include "boxanswerer.h"
#include "dialogscript.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Each test fills an HlcPick and gives Run a list of steps; the steps read the dialog and bring on
// its next change, and the checks after Run look at the pick and the stored settings. SetUp
// registers one driver library and stores two configurations, so the tree's rows are known
// beforehand. Rows are addressed by their text, because row numbers shift as items come and go.
// Notifications and commands are posted, so their effect is checked in a later step than the one
// that posted them.
class Owner : public testkit::DialogScriptOwner {
public:
    Owner() : DialogScriptOwner("Client program", 40, 40, 560, 420) {}
};

HWND Tree(HWND dialog) {
    return GetDlgItem(dialog, IDC_PICKER_TREE);
}

// Gives a string per row made of level, space and text, so "2 East" is East at level 2; one vector
// comparison then checks order, nesting and text together.
std::vector<std::string> Rows(HWND dialog) {
    std::vector<std::string> rows;
    HWND tree = Tree(dialog);
    for (LRESULT row = 0; row < SendMessageA(tree, TKM_ROWCOUNT, 0, 0); ++row) {
        // One char more than TREEKIT_TEXT_MAX leaves room for the terminator, and the empty start
        // gives an empty text should the tree write nothing.
        char text[TREEKIT_TEXT_MAX + 1] = "";
        SendMessageA(tree, TKM_GETTEXT, WPARAM(row), LPARAM(text));
        rows.push_back(std::to_string(SendMessageA(tree, TKM_GETLEVEL, WPARAM(row), 0)) + " " + text);
    }
    return rows;
}

// Gives -1 when no row has the text, which the deletion test relies on. The row number holds until
// the tree changes, so callers look it up anew.
int RowOf(HWND dialog, const char* text) {
    return int(SendMessageA(Tree(dialog), TKM_FINDTEXT, 0, LPARAM(text)));
}

// The user picks the row: the caret moves there and the tree tells its parent.
void Pick(HWND dialog, const char* text) {
    HWND tree = Tree(dialog);
    // The result is not checked: the text must be in the tree, or -1 goes on as the row.
    const int row = RowOf(dialog, text);
    SendMessageA(tree, TKM_SETCARET, WPARAM(row), 0);
    SendMessageA(tree, TKM_SETSELECTEDROW, WPARAM(row), 0);
    // Posted, not sent: the step returns before the dialog handles the change, so the port text
    // and buttons still show the old item here.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PICKER_TREE, TKN_SELCHANGE), LPARAM(tree));
}

std::string PortText(HWND dialog) {
    return testkit::WindowText(GetDlgItem(dialog, IDC_PICKER_PORTTEXT));
}

// A round of the dialog's idle processing, in which its buttons' enablers run.
void Idle(HWND) {}

// Which of 102, 103, 104, 112 and OK are enabled, as "1" and "0".
std::string Enabled(HWND dialog) {
    std::string flags;
    // The order of the ids fixes the order of the digits: "11011" means that just the third,
    // Delete, is disabled.
    for (int id : {IDC_PICKER_STORE, IDC_PICKER_TAKENAME, IDC_PICKER_DELETE, IDC_PICKER_UTILITIES, IDOK})
        flags += IsWindowEnabled(GetDlgItem(dialog, id)) ? '1' : '0';
    return flags;
}

class PickerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(client.Place("cdvtest_alpha.dll", "Alpha.CDV"));
        hlc_RegisterClient(client.module());
        // The registry is dereferenced below, so a null one has to end SetUp here; the test body
        // is then skipped, but TearDown still runs.
        ASSERT_TRUE(HlcRegistry());
        // Two named configurations of "Alpha One".
        HlcPick configuration = Base();
        configuration.subDevice = 1;
        // Differs from the "COM1, 19200, N, 8, 1" of Alpha One itself, so the port text tells
        // whether West's stored settings were used: "COM2, 9600, N, 8, 1".
        configuration.portSettings = {2, 9600, 8, 3, 1};
        HlcRegistry()->OpenSettings();
        // One record is written twice with just the name changed, so East and West share their
        // settings and their owner device, "Alpha One" from Base.
        for (const char* name : {"East", "West"}) {
            strcpy(configuration.deviceName, name);
            HlcRegistry()->WritePortSettings(&configuration);
        }
        HlcRegistry()->CloseSettings();
    }
    void TearDown() override {
        // Unregisters until no registry is left, so nothing registered here reaches the next test,
        // even when a body ended early.
        while (HlcRegistry())
            hlc_UnregisterClient(0);
    }
    static HlcPick Base() {
        HlcPick pick;
        // Fields not set below stay zero, so deviceName is empty: the pick names a device but no
        // configuration.
        memset(&pick, 0, sizeof pick);
        strcpy(pick.name, "Picker");
        strcpy(pick.driverName, "Alpha");
        strcpy(pick.ownerDevice, "Alpha One");
        // -1 sets every bit of the mask; with it both devices are listed, while 0x100 in the first
        // test leaves just the library row.
        pick.kindMask = -1;
        return pick;
    }
    // The steps run inside hlc_PickDevice, which returns when the dialog has closed, so steps may
    // capture the test's locals by reference.
    void Run(HlcPick& pick, std::vector<std::function<void(HWND)>> steps) {
        Owner owner;
        owner.steps = std::move(steps);
        owner.cancelWhenDone = true;
        hlc_PickDevice(owner.GetHandle(), &pick);
        // A dialog that closes early would skip the remaining steps and their expectations
        // unnoticed; comparing the counts turns that into a failure.
        EXPECT_EQ(owner.steps.size(), owner.next) << "every step ran";
    }

    ClientFolder client;
};

TEST_F(PickerTest, AMaskAcceptingNoDeviceShowsLibrariesOnlyAndNoConfirm) {
    HlcPick pick;
    hlc_InitPick("Picker", &pick, 0x100, 0);
    Run(pick, {[](HWND dialog) {
                   EXPECT_EQ(std::vector<std::string>{"0 Alpha"}, Rows(dialog));
                   Pick(dialog, "Alpha");
               },
               Idle,
               [](HWND dialog) {
                   EXPECT_EQ("00000", Enabled(dialog));
                   EXPECT_EQ("", PortText(dialog));
               }});
}

TEST_F(PickerTest, LevelsDecideTheButtonsAndThePortText) {
    HlcPick pick = Base();
    // Taken before the dialog runs, for the bytewise comparison at the end.
    const HlcPick before = pick;
    Run(pick, {[](HWND dialog) {
                   EXPECT_EQ((std::vector<std::string>{"0 Alpha", "1 Alpha One", "2 East", "2 West",
                                                       "1 Alpha Two"}),
                             Rows(dialog));
                   EXPECT_EQ(RowOf(dialog, "Alpha One"), SendMessageA(Tree(dialog), TKM_GETCARET, 0, 0))
                       << "the pick's device is chosen";
                   EXPECT_EQ("COM1, 19200, N, 8, 1", PortText(dialog));
                   Pick(dialog, "Alpha");
               },
               Idle,
               [](HWND dialog) {
                   EXPECT_EQ("00000", Enabled(dialog)) << "a library item";
                   EXPECT_EQ("", PortText(dialog));
                   Pick(dialog, "West");
               },
               Idle,
               [](HWND dialog) {
                   EXPECT_EQ("11111", Enabled(dialog)) << "a configuration item";
                   EXPECT_EQ("COM2, 9600, N, 8, 1", PortText(dialog));
                   Pick(dialog, "Alpha Two");
               },
               Idle,
               [](HWND dialog) {
                   // Compared with West's "11111" just Delete drops out: a configuration can be
                   // deleted, a device cannot.
                   EXPECT_EQ("11011", Enabled(dialog)) << "a device item with utilities";
                   EXPECT_EQ("COM1, 38400, E, 7, 2", PortText(dialog));
                   testkit::SaveScreenshot(dialog, "instdrv_device_picker");
               }});
    EXPECT_EQ(0, memcmp(&before, &pick, sizeof pick)) << "cancelled: the pick is as it was";
}

TEST_F(PickerTest, StoringUnderANewConfigurationNameAddsItAndCancelKeepsIt) {
    HlcPick pick = Base();
    Run(pick, {[](HWND dialog) { Pick(dialog, "East"); },
               [](HWND dialog) {
                   // The user renames the configuration item, then stores.
                   SendMessageA(Tree(dialog), TKM_SETTEXT, WPARAM(RowOf(dialog, "East")), LPARAM("North"));
                   testkit::PostCommand(dialog, IDC_PICKER_STORE);
               },
               [](HWND dialog) {
                   // East is back under its stored name, and North follows West: the new
                   // configuration goes behind the existing ones, not into alphabetical order.
                   EXPECT_EQ((std::vector<std::string>{"0 Alpha", "1 Alpha One", "2 East", "2 West",
                                                       "2 North", "1 Alpha Two"}),
                             Rows(dialog));
                   EXPECT_EQ(RowOf(dialog, "North"), SendMessageA(Tree(dialog), TKM_GETCARET, 0, 0));
               }});
    EXPECT_STREQ("Alpha One", pick.ownerDevice);
    EXPECT_STREQ("", pick.deviceName) << "cancelled: the pick is not taken";
    const std::string settings = client.Settings();
    EXPECT_NE(std::string::npos, settings.find("[Alpha::Alpha One::North]")) << "the stored settings stay";
    EXPECT_EQ(std::string::npos, settings.find("DeviceName")) << "no pick is stored";
}

TEST_F(PickerTest, AClickOnTheRowBitmapOpensAndClosesTheCaretItem) {
    HlcPick pick = Base();
    auto click = [](HWND dialog) {
        // The notification carries no row; it acts on the caret item, which is Alpha One from the
        // start because Base names it.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PICKER_TREE, TKN_LCLICK_ROWBITMAP),
                     LPARAM(Tree(dialog)));
    };
    auto expanded = [](HWND dialog) {
        return SendMessageA(Tree(dialog), TKM_ISEXPANDED, WPARAM(RowOf(dialog, "Alpha One")), 0) != 0;
    };
    Run(pick, {[&](HWND dialog) {
                   EXPECT_TRUE(expanded(dialog));
                   click(dialog);
               },
               [&](HWND dialog) {
                   EXPECT_FALSE(expanded(dialog));
                   EXPECT_FALSE(SendMessageA(Tree(dialog), TKM_ISSHOWN, WPARAM(RowOf(dialog, "East")), 0));
                   click(dialog);
               },
               [&](HWND dialog) { EXPECT_TRUE(expanded(dialog)); }});
}

TEST_F(PickerTest, ConfirmingADeviceStoresThePick) {
    HlcPick pick = Base();
    Run(pick, {[](HWND dialog) { Pick(dialog, "Alpha Two"); },
               [](HWND dialog) { testkit::PostCommand(dialog, IDOK); }});
    EXPECT_STREQ("Alpha Two", pick.deviceName);
    EXPECT_STREQ("Alpha Two", pick.ownerDevice);
    EXPECT_EQ(0, pick.subDevice);
    HlcPick read;
    // Reads into a fresh record under the name Base uses, "Picker", so the values checked below
    // come from the stored pick and not from the one in memory.
    hlc_InitPick("Picker", &read, -1, 0);
    EXPECT_STREQ("Alpha Two", read.deviceName);
    EXPECT_STREQ("Alpha Two", read.ownerDevice);
    EXPECT_EQ(0, read.subDevice);
    EXPECT_STREQ("Alpha", read.driverName);
}

TEST_F(PickerTest, DeletingAConfigurationAsksFirst) {
    HlcPick pick = Base();
    // Must exist before Run, since the question comes up while Run is still inside the modal call.
    testkit::BoxAnswerer no("\"West\"", IDNO);
    Run(pick, {[](HWND dialog) { Pick(dialog, "West"); },
               [](HWND dialog) { testkit::PostCommand(dialog, IDC_PICKER_DELETE); },
               [](HWND dialog) { EXPECT_NE(-1, RowOf(dialog, "West")) << "No keeps it"; }});
    EXPECT_TRUE(no.Found());
    testkit::BoxAnswerer yes("\"West\"", IDYES);
    Run(pick, {[](HWND dialog) { Pick(dialog, "West"); },
               [](HWND dialog) { testkit::PostCommand(dialog, IDC_PICKER_DELETE); }, Idle,
               [](HWND dialog) {
                   EXPECT_EQ(-1, RowOf(dialog, "West"));
                   // The caret falls back to the device that owned the deleted configuration, and
                   // the buttons follow it.
                   EXPECT_EQ(RowOf(dialog, "Alpha One"), SendMessageA(Tree(dialog), TKM_GETCARET, 0, 0));
                   EXPECT_EQ("11011", Enabled(dialog));
               }});
    EXPECT_TRUE(yes.Found());
    // The stored section must be gone too, not just the tree's row.
    EXPECT_EQ(std::string::npos, client.Settings().find("Alpha One::West"));
}

} // namespace
} // namespace instdrv_test
