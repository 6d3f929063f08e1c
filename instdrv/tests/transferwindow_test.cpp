// The transfer window over the two panes: its buttons as the panes start and as the selected
// objects' capabilities allow, an old serial library, its size, the file-type and device-type
// boxes and Connect.
#include "transferpane.h"

#include "importexporter.h"

#include "../resource.h"
#include "boxanswerer.h"
#include "fake_nodes.h"
#include "transferpane_fixture.h"
#include "tree_nodes.h"
#include "testkit.h"
#include "serialio/llc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// The transfer window over small trees: a PC root with two files and the device tree.
class TransferWindow : public ::testing::Test {
protected:
    // Builds the trees before the window, because its constructor takes both roots. The reference
    // on pcRoot is the test's own and lasts until TearDown.
    void SetUp() override {
        pcRoot->AddRef();
        pcRoot->AddChild(new TreeFile(L"x.raw", 0, 1));
        pcRoot->AddChild(new TreeFile(L"y.txt", 0, 1));
        // Pairs of a label and a pattern, with a bar after each part. This makes two types, and
        // the first pattern is *.hxw.
        tree.hxw3a->fileTypes = L"HXW3A Files (*.hxw)|*.hxw|All Files (*.*)|*.*|";
        window.reset(new ImportExporter(&parent, pcRoot, L"", tree.root, L"", folder.File("INSTDRV.INI")));
        ASSERT_TRUE(window->Create());
        ShowWindow(window->GetHandle(), SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        // The handle can be null if Create failed, and then there is nothing to destroy. The
        // window object goes next and pcRoot last, so the root outlives the window that was given
        // it.
        if (window->GetHandle()) window->Destroy();
        window.reset();
        pcRoot->Release();
    }
    // The panes are not ready when Create returns; they start while messages are being pumped.
    // Tests that need working panes call this first.
    void Start() {
        ASSERT_TRUE(testkit::PumpUntil([&] { return window->PanesStarted(); }, 10000));
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(window->GetHandle(), id)) != FALSE; }
    // Imitates the message a control sends to its parent: the id in the low word, the code in the
    // high word and the control's handle as lParam.
    void Notify(int id, UINT code) {
        SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(id, code),
                     LPARAM(GetDlgItem(window->GetHandle(), id)));
    }

    testkit::DialogScriptOwner parent{"Transfer window parent", 10, 10, 200, 100};
    testkit::TempFolder folder{"trw"};
    DeviceTree tree;
    TreeNode* pcRoot = new TreeNode(L"Desktop", false, CAP_COPYFROM | CAP_COPYTO);
    std::unique_ptr<ImportExporter> window;
};

TEST_F(TransferWindow, ButtonsWaitForThePanesThenFollowTheCapabilities) {
    // Holds only as long as no messages have been pumped since SetUp, so these checks must stay
    // ahead of Start.
    for (int id : {IDOK, IDC_TRANSFER_REFRESH, IDC_TRANSFER_HELP, IDC_TRANSFER_CONNECT, IDC_TRANSFER_SETTINGS,
                   IDC_TRANSFER_STATUS, IDC_TRANSFER_MEMORY, IDC_TRANSFER_TO_PC, IDC_TRANSFER_TO_DEVICE})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {IDC_TRANSFER_PC_PLACE, IDC_TRANSFER_DEVICE_PLACE}) {
        EXPECT_EQ(testkit::WindowText(GetDlgItem(window->GetHandle(), id)), "Loading files");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window->GetHandle(), id)));
    }
    Start();
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window->GetHandle(), IDC_TRANSFER_PC_PLACE)));
    // Copying needs both sides: CAP_COPYFROM where the object comes from and CAP_COPYTO where it
    // goes. The third row has CAP_COPYFROM twice, so neither direction is open. The other buttons
    // need one capability on one side; the memory button accepts CAP_FORMAT on the device or
    // CAP_WRITEPROTECT on the PC side.
    const struct {
        DWORD device, pc;
        bool toPc, toDevice, refresh, settings, status, memory;
    } rules[] = {
        {CAP_COPYFROM, CAP_COPYTO, true, false, false, false, false, false},
        {CAP_COPYTO, CAP_COPYFROM, false, true, false, false, false, false},
        {CAP_COPYFROM, CAP_COPYFROM, false, false, false, false, false, false},
        {CAP_REFRESH, 0, false, false, true, false, false, false},
        {0, CAP_SETTINGS, false, false, false, true, false, false},
        {CAP_STATUS, 0, false, false, false, false, true, false},
        {CAP_FORMAT, 0, false, false, false, false, false, true},
        {0, CAP_WRITEPROTECT, false, false, false, false, false, true},
        {0, 0, false, false, false, false, false, false},
    };
    for (const auto& rule : rules) {
        TreeNode* device = new TreeNode(L"RULE", true, rule.device);
        TreeNode* pc = new TreeNode(L"PC", false, rule.pc);
        device->AddRef();
        pc->AddRef();
        // Both sides are set before any button is checked, since the copy buttons depend on the
        // pair.
        window->SelectDeviceType(device);
        window->OnSelect(pc, kPcPane);
        EXPECT_EQ(Enabled(IDC_TRANSFER_TO_PC), rule.toPc) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_TO_DEVICE), rule.toDevice) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_REFRESH), rule.refresh) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_SETTINGS), rule.settings) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_STATUS), rule.status) << rule.device << " " << rule.pc;
        EXPECT_EQ(Enabled(IDC_TRANSFER_MEMORY), rule.memory) << rule.device << " " << rule.pc;
        // Puts the long-lived nodes back as the selection before this row's nodes are released, so
        // the window is not left with them.
        window->OnSelect(pcRoot, kPcPane);
        window->SelectDeviceType(tree.hxw3a);
        device->Release();
        pc->Release();
    }
}
// Stands in for the serial library's version query and reports 1, which the window must treat as
// too old.
int OldSerialLibrary() {
    return 1;
}

TEST(TransferWindowStart, AnOldSerialLibraryEndsTheWindowWithCancel) {
    testkit::DialogScriptOwner parent{"Transfer window parent", 10, 10, 200, 100};
    testkit::TempFolder folder{"trw"};
    DeviceTree tree;
    // The query is a static member shared by all windows, so it is replaced before the window is
    // built and put back after the window is gone. Otherwise later tests would meet the old
    // version too.
    ImportExporter::QueryVersion = OldSerialLibrary;
    // Starts with a value other than IDCANCEL, so the check cannot pass unless Execute delivers
    // that answer.
    int answer = 0;
    {
        ImportExporter window(&parent, tree.root, L"", tree.root, L"", folder.File("INSTDRV.INI"));
        answer = window.Execute();
    }
    ImportExporter::QueryVersion = LlcQueryVersionNumber;
    EXPECT_EQ(answer, IDCANCEL);
}
TEST_F(TransferWindow, KeepsItsSize) {
    Start();
    // Asks for 900 by 700; the window must answer with the size computed from its metrics.
    SetWindowPos(window->GetHandle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    RECT area = {};
    GetWindowRect(window->GetHandle(), &area);
    const TransferLayoutMetrics& m = window->Metrics();
    // Seven buttons with six gaps and three margins, but at least 640. Buttons of 80, gaps of 4
    // and margins of 8 would need 560 + 24 + 24 = 608, so 640 would apply.
    EXPECT_EQ(area.right - area.left, std::max(640, 7 * m.buttonWidth + 6 * m.gap + 3 * m.margin));
    EXPECT_EQ(area.bottom - area.top,
              std::max(440, 2 * m.margin + 4 * m.buttonHeight + 5 * m.gap + 3 * m.comboHeight + m.insetLeft +
                                m.arrowHeight + m.insetTop));
}
TEST_F(TransferWindow, FileTypesDeviceTypesAndConnect) {
    Start();
    // A new list takes effect at once: its first pattern becomes the filter without any choice in
    // the box.
    window->SetFileTypeList(L"Raw Files (*.raw)|*.raw|");
    EXPECT_EQ(window->Filter(), L"*.raw");
    // Choosing HXW3A in the device-type box moves the device pane there; its types replace
    // the list, and the first one's pattern becomes the filter.
    HWND devices = GetDlgItem(window->GetHandle(), IDC_TRANSFER_DEVICE_TYPES);
    // Starting from -1 searches the whole box. A missing entry gives CB_ERR, which is negative and
    // stops the test at the next line.
    const int entry = int(SendMessageA(devices, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("HXW3A")));
    ASSERT_GE(entry, 0);
    // Setting the selection by message sends no notification to the parent, so the closing of the
    // box is reported by hand.
    SendMessageA(devices, CB_SETCURSEL, WPARAM(entry), 0);
    Notify(IDC_TRANSFER_DEVICE_TYPES, CBN_CLOSEUP);
    EXPECT_EQ(LevelNames(window->DevicePane()), std::vector<std::wstring>({L"Devices", L"HXW3A"}));
    HWND types = GetDlgItem(window->GetHandle(), IDC_TRANSFER_FILE_TYPES);
    EXPECT_EQ(SendMessageA(types, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(window->Filter(), L"*.hxw");
    // The PC pane holds x.raw and y.txt, and neither matches *.hxw. The new filter therefore
    // reaches the other pane as well.
    EXPECT_EQ(ListLabels(window->PcPane()), std::vector<std::string>());

    // Leaving the box without typing changes nothing; a typed pattern filters both panes.
    Notify(IDC_TRANSFER_FILE_TYPES, CBN_KILLFOCUS);
    EXPECT_EQ(window->Filter(), L"*.hxw");
    SetWindowTextA(types, "*.raw");
    // The edit notification has to come before the loss of focus: it marks the text as typed, and
    // without it leaving the box keeps the old filter, as just shown.
    Notify(IDC_TRANSFER_FILE_TYPES, CBN_EDITCHANGE);
    Notify(IDC_TRANSFER_FILE_TYPES, CBN_KILLFOCUS);
    EXPECT_EQ(window->Filter(), L"*.raw");
    EXPECT_EQ(ListLabels(window->PcPane()), std::vector<std::string>({"x.raw"}));

    // Connect, pressed twice.
    ASSERT_TRUE(Enabled(IDC_TRANSFER_CONNECT));
    // The same command serves both ways. The button's caption names what the next press will do,
    // so it reads Disconnect while the device pane is connected.
    SendMessageA(window->GetHandle(), WM_COMMAND, IDC_TRANSFER_CONNECT, 0);
    EXPECT_EQ(testkit::WindowText(GetDlgItem(window->GetHandle(), IDC_TRANSFER_CONNECT)), "Disconnect");
    EXPECT_TRUE(window->DevicePane().IsConnected());
    SendMessageA(window->GetHandle(), WM_COMMAND, IDC_TRANSFER_CONNECT, 0);
    EXPECT_EQ(testkit::WindowText(GetDlgItem(window->GetHandle(), IDC_TRANSFER_CONNECT)), "Connect");
    EXPECT_FALSE(window->DevicePane().IsConnected());
}

} // namespace
} // namespace instdrv_test
