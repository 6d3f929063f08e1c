// The port settings dialog run modally for real over a fake device: an owner window drives
// each step from the WM_ENTERIDLE that the modal loop sends it whenever it runs out of
// messages, and reads the dialog's controls.
#include "commscfgdlg.h"
#include "fake_nodes.h"
#include "../resource.h"

#include "snapshot.h"
#include "testkit.h"
#include "winlib/window.h"

#include "dialogscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// The dialog's parent, running the test's script at the dialog's idle messages.
class Owner : public testkit::DialogScriptOwner {
public:
    Owner() : DialogScriptOwner("Transfer owner", 60, 60, 520, 400) {}
};

using testkit::PostCommand;

std::vector<std::string> ComboItems(HWND dialog, int id) {
    std::vector<std::string> items;
    HWND combo = GetDlgItem(dialog, id);
    // For a failed request the count is CB_ERR, which is negative, so the loop does not run and
    // the result is empty.
    int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is given no buffer size, so an item may have at most 31 characters here.
        // The rates and port names of these tests are far shorter.
        char text[32] = {};
        SendMessageA(combo, CB_GETLBTEXT, i, LPARAM(text));
        items.push_back(text);
    }
    return items;
}

std::string Text(HWND dialog, int id) {
    return testkit::WindowText(GetDlgItem(dialog, id));
}

// A radio button as the user sees it.
struct Radio {
    bool enabled;
    bool on;
    bool operator==(const Radio& other) const { return enabled == other.enabled && on == other.on; }
};
// Lets a failed comparison print the state of a button in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Radio& radio) {
    return out << (radio.enabled ? "enabled" : "disabled") << (radio.on ? " on" : " off");
}
Radio ReadRadio(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    return {IsWindowEnabled(button) != FALSE, SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED};
}

// BM_CLICK acts like a press by the user: the dialog is notified and the other buttons of an
// automatic group go off. Setting the check mark directly would skip both.
void Click(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

const DWORD kBauds = PSW_BAUD_9600 | PSW_BAUD_19200 | PSW_BAUD_38400;
// 9600 to 38400 baud, no parity or even, one stop bit, eight data bits.
const DWORD kCapabilities = kBauds | PSW_PARITY_NONE | PSW_PARITY_EVEN | PSW_STOP_ONE | PSW_DATA_EIGHT;
// A settings word names one choice from each group, whereas the capabilities word may name
// several.
const DWORD k19200None = PSW_BAUD_19200 | PSW_PARITY_NONE | PSW_STOP_ONE | PSW_DATA_EIGHT;

// A test must call MakeDevice before Run, because the device pointer starts as null and TearDown
// releases it without a check.
class PortSettingsDialog : public testing::Test {
protected:
    void TearDown() override { device->Release(); }

    // Runs the dialog to its end with one step per idle message. The last step has to close the
    // dialog, since Execute does not return before that.
    int Run(std::vector<std::function<void(HWND)>> steps) {
        Owner owner;
        owner.steps = std::move(steps);
        int result;
        {
            // The inner block ends the dialog's life before the count is checked again, so a
            // reference it failed to give back would show as 2. The owner is declared outside and
            // outlives it.
            CommsCfgDlg dialog(&owner, device);
            EXPECT_EQ(2, device->References()) << "the dialog holds the device";
            result = dialog.Execute();
        }
        EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran";
        EXPECT_EQ(1, device->References());
        return result;
    }
    void MakeDevice(DWORD capabilities, DWORD settings, DWORD port) {
        device = new FakeDevice(L"HXW3A", capabilities, settings, port);
        // The fake device starts at zero; this reference is the fixture's own.
        device->AddRef();
    }

    FakeDevice* device = nullptr;
};

TEST_F(PortSettingsDialog, ShowsTheDeviceAndOkWithoutChangesCallsNoSetter) {
    MakeDevice(kCapabilities, k19200None, 12);
    std::string name, baudText, portText;
    std::vector<std::string> bauds, ports;
    std::vector<Radio> radios;
    std::string caption;
    // The controls exist only while the dialog runs, so the step copies what it sees into the
    // variables outside and the checks follow after Run.
    int result = Run({[&](HWND d) {
        caption = testkit::WindowText(d);
        name = Text(d, IDC_COMMSCFG_NAME);
        bauds = ComboItems(d, IDC_COMMSCFG_BAUD);
        baudText = Text(d, IDC_COMMSCFG_BAUD);
        ports = ComboItems(d, IDC_COMMSCFG_PORT);
        portText = Text(d, IDC_COMMSCFG_PORT);
        // Relies on the resource numbers running without a gap from the first parity button to the
        // last stop bit button. The two skipped numbers are not radio buttons, and the order must
        // match the expected list below.
        for (int id = IDC_COMMSCFG_PARITY_NONE; id <= IDC_COMMSCFG_STOP_2; ++id)
            if (id != IDC_COMMSCFG_DATABITS && id != IDC_COMMSCFG_STOPBITS)
                radios.push_back(ReadRadio(d, id));
        Snapshot(d, "instdrv_port_settings");
        // The command is posted, not sent, so the step returns before the dialog handles it and
        // closes.
        PostCommand(d, IDOK);
    }});
    EXPECT_EQ(IDCANCEL, result) << "nothing changed ends as cancelled";
    EXPECT_EQ(0, device->setSettingsCalls);
    EXPECT_EQ(0, device->setPortCalls);
    EXPECT_EQ("Communications Device Settings", caption);
    EXPECT_EQ("HXW3A", name);
    EXPECT_EQ((std::vector<std::string>{"9600", "19200", "38400"}), bauds);
    EXPECT_EQ("19200", baudText);
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ("COM12", ports.back()) << "the device's own port is listed although the library has no COM12";
    EXPECT_EQ("COM12", portText);
    const std::vector<Radio> expected = {
        {true, true},   // parity none
        {true, false},  // even
        {false, false}, // odd: not in the capabilities
        {false, false}, // 7 data bits
        {true, true},   // 8 data bits
        {true, true},   // 1 stop bit
        {false, false}, // 2 stop bits
    };
    EXPECT_EQ(expected, radios);
}

TEST_F(PortSettingsDialog, AFurtherBitInTheCurrentWordMakesBothSettersRunAndIsDropped) {
    // PSW_DEFAULT carries the PSW_OTHER bit, for which the dialog has no control. The word read
    // back from the controls lacks it and so differs from the current one, which counts as a
    // change although the user touched nothing.
    MakeDevice(kCapabilities | PSW_BAUD_4800, PSW_DEFAULT, 1);
    EXPECT_EQ(IDOK, Run({[&](HWND d) { PostCommand(d, IDOK); }}));
    EXPECT_EQ(1, device->setSettingsCalls);
    // The port is still 1, yet its setter runs as well: one change is enough for both calls.
    EXPECT_EQ(1, device->setPortCalls);
    EXPECT_EQ(DWORD(PSW_DEFAULT & ~PSW_OTHER), device->Settings());
    EXPECT_EQ(1u, device->Port());
}

TEST_F(PortSettingsDialog, AButtonOutsideTheCapabilitiesStaysOffAndDisabled) {
    // The word names odd parity, which the device does not offer: no parity button is on.
    MakeDevice(kCapabilities, PSW_BAUD_9600 | PSW_PARITY_ODD | PSW_STOP_ONE | PSW_DATA_EIGHT, 2);
    Radio odd = {}, none = {};
    bool keptOpen = false;
    int result = Run({
        [&](HWND d) {
            odd = ReadRadio(d, IDC_COMMSCFG_PARITY_ODD);
            none = ReadRadio(d, IDC_COMMSCFG_PARITY_NONE);
            // This OK is refused, so the dialog goes idle again and the second step gets its turn.
            // There a parity is chosen and the same command succeeds.
            PostCommand(d, IDOK);
        },
        [&](HWND d) {
            keptOpen = IsWindowVisible(d) != FALSE;
            Click(d, IDC_COMMSCFG_PARITY_EVEN);
            PostCommand(d, IDOK);
        },
    });
    EXPECT_EQ((Radio{false, false}), odd);
    EXPECT_EQ((Radio{true, false}), none);
    EXPECT_TRUE(keptOpen) << "a parity group without a button on refuses the settings";
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(DWORD(PSW_BAUD_9600 | PSW_PARITY_EVEN | PSW_STOP_ONE | PSW_DATA_EIGHT), device->Settings());
    EXPECT_EQ(2u, device->Port());
}

TEST_F(PortSettingsDialog, TheOwnPortReadsBackWithANewRate) {
    MakeDevice(kCapabilities, k19200None, 12);
    int result = Run({[&](HWND d) {
        // This rate is not among the three the device offers. The fallback is the highest of them,
        // and it has to reach the settings word as well as the numeric rate in the port record.
        SetDlgItemTextA(d, IDC_COMMSCFG_BAUD, "14400"); // falls back to 38400
        PostCommand(d, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
    // COM12 is in the list just because the device uses it, so it must also be accepted when the
    // text is read back.
    EXPECT_EQ(12u, device->Port());
    EXPECT_EQ(DWORD(PSW_BAUD_38400 | PSW_PARITY_NONE | PSW_STOP_ONE | PSW_DATA_EIGHT), device->Settings());
    EXPECT_EQ(38400u, device->port.baud);
}

TEST_F(PortSettingsDialog, PortTextsThatNameNoUsablePortKeepTheDialogOpen) {
    MakeDevice(kCapabilities, k19200None, 1);
    // The accepted numbers run from 1 to 255, so 0 and 256 lie just outside. 4294967297 is 2^32 +
    // 1 and would turn into 1 if it were cut to 32 bits. The others lack a number, have a wrong or
    // lower-case prefix, a sign or a trailing letter.
    const char* refused[] = {"COM0", "COM256", "COM4294967297", "COMX", "COM",
                             "LPT1", "com3",   "COM3x",         "COM-1"};
    std::vector<std::string> notRefused;
    std::vector<std::function<void(HWND)>> steps;
    for (const char* text : refused) {
        // Two steps go with each text: this one enters it and presses OK, and the next looks at
        // the following idle message whether the dialog is still there. The text is captured by
        // value, because the loop variable changes.
        steps.push_back([text](HWND d) {
            SetDlgItemTextA(d, IDC_COMMSCFG_PORT, text);
            PostCommand(d, IDOK);
        });
        steps.push_back([text, &notRefused](HWND d) {
            if (!IsWindowVisible(d)) notRefused.push_back(text);
        });
    }
    // A valid text at the upper limit ends the dialog. Without this step the modal loop would go
    // on after the last refusal.
    steps.push_back([](HWND d) {
        SetDlgItemTextA(d, IDC_COMMSCFG_PORT, "COM255");
        PostCommand(d, IDOK);
    });
    EXPECT_EQ(IDOK, Run(steps));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(notRefused.empty()) << notRefused.front();
    EXPECT_EQ(255u, device->Port());
    // One call for nine refused texts and one accepted text: a refusal does not reach the device.
    EXPECT_EQ(1, device->setPortCalls);
}

TEST_F(PortSettingsDialog, ADeviceWithoutCapabilitiesGivesAnEmptyDialogThatOnlyCancels) {
    MakeDevice(kCapabilities, k19200None, 1);
    device->failCapabilities = true;
    // The lists start with an entry so that finding them empty afterwards proves they were read
    // from the dialog.
    std::vector<std::string> bauds = {"x"}, ports = {"x"};
    std::string name;
    bool keptOpen = false;
    int result = Run({
        [&](HWND d) {
            name = Text(d, IDC_COMMSCFG_NAME);
            bauds = ComboItems(d, IDC_COMMSCFG_BAUD);
            ports = ComboItems(d, IDC_COMMSCFG_PORT);
            // OK has nothing to read a setting from and leaves the dialog open, so the second step
            // has to close it with Cancel.
            PostCommand(d, IDOK);
        },
        [&](HWND d) {
            keptOpen = IsWindowVisible(d) != FALSE;
            PostCommand(d, IDCANCEL);
        },
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("HXW3A", name);
    EXPECT_TRUE(bauds.empty());
    EXPECT_TRUE(ports.empty());
    EXPECT_TRUE(keptOpen);
    // The sum is zero only if neither setter was called.
    EXPECT_EQ(0, device->setSettingsCalls + device->setPortCalls);
}

} // namespace
} // namespace instdrv_test
