// The VQX57/55 devices and the QMV total station devices as the transfer window uses them,
// over the scripted instrument with the collector and station emulators: their one pseudo-file,
// a send of a PC file after the "Prepare the VQX" message, the use-job-name rule of a receive,
// the Z-Bin device's link from Connect to Disconnect, the feature-code pseudo-file's receive
// through the picker, and the total stations' upload and clear.
#include "../devices/totalstations/qmvbdevice.h"
#include "../devices/totalstations/totalstationdevices.h"
#include "bcomms.h"
#include "vqx57devices.h"

#include "dialog_steps.h"
#include "hostile_line.h"
#include "link_fixture.h"
#include "pc_path_file.h"
#include "qmv_station_emulator.h"
#include "vqx_collector_emulator.h"
#include "vqx_text_collector.h"

#include "boxanswerer.h"
#include "instdrv/selectedfiles.h"
#include "recvpickfile.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Each char becomes one wide character without a code page, which is right for ASCII text.
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The names are taken in one full enumeration, from BeginEnum until Next fails. Each name is freed
// and each child released inside the loop, so the caller has nothing to give back.
std::vector<std::wstring> ChildNames(IDirectoryInfo& device) {
    std::vector<std::wstring> names;
    device.BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(device.Next(&child))) {
        BSTR name = nullptr;
        child->GetName(&name);
        // The name starts as null, so a child that gives none shows as an empty string in the list
        // instead of being lost from the count.
        names.push_back(name ? name : L"");
        SysFreeString(name);
        child->Release();
    }
    device.EndEnum();
    return names;
}

// The first child, with a reference of the caller's.
IFileInfo* FirstChild(IDirectoryInfo& device) {
    // The enumeration is ended at once, and the child stays valid through the reference that Next
    // gave. An empty device leaves the pointer null, which the tests assert before use. The cast
    // does no interface query, so it suits devices whose first child is a file.
    device.BeginEnum();
    ISystemInfo* child = nullptr;
    device.Next(&child);
    device.EndEnum();
    return static_cast<IFileInfo*>(child);
}

// The list of selected files outlives a single test, so it is cleared before and after each one; a
// name left over would otherwise join the next send.
class DeviceTransfers : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        hlc_ClearSelectedFiles();
        instrument.PlugInto(creation);
    }
    void TearDown() override {
        hlc_ClearSelectedFiles();
        LinkTest::TearDown();
    }
    // Opens the device over the script's owner with COM1 (the scripted port).
    void OpenDevice(OldDevices& device) {
        // A failing ASSERT here leaves just this helper, so the test that called it goes on to its
        // own checks.
        ASSERT_EQ(S_OK, device.Open(owner.GetHandle(), L"\\Devices"));
        device.SetPortNumber(1);
    }

    ScriptOwner owner;
    testkit::TempFolder folder{"vqd"};
};

TEST_F(DeviceTransfers, TheSingleFileDevicesShowOnePseudoFileHoweverOftenListed) {
    // A row holds the device, its one file's name and the two capability words. All four devices
    // go through the same steps, so a new device of this kind needs just a row.
    struct Case {
        OldDevices* device;
        const wchar_t* file;
        DWORD capabilities, portCapabilities;
    } const cases[] = {
        {&TheVQX57VQXDevice(), L"Use Job Name.VQX", 0x1830, 0x3FFF},
        {&TheVordaqmvDevice(), L"Vordaqmv File.VQX", 0x1830, 0x3FFF},
        {&TheVQX57BDevice(), L"VQX57B File.FCS", 0x1830, 0x7FFF},
        {&TheQmv300Device(), L"Qmv300 File.VQX", 0x1830, 0x3FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        OpenDevice(*c.device);
        EXPECT_EQ(std::vector<std::wstring>{c.file}, ChildNames(*c.device));
        // Touch and Connect are called between the two listings because either could make the
        // device list anew; the file must not appear twice after that.
        EXPECT_EQ(S_OK, c.device->Touch());
        EXPECT_EQ(S_OK, c.device->Connect());
        EXPECT_EQ(std::vector<std::wstring>{c.file}, ChildNames(*c.device));
        IFileInfo* file = FirstChild(*c.device);
        ASSERT_NE(nullptr, file);
        BSTR path = nullptr;
        ASSERT_EQ(S_OK, file->GetPath(&path));
        BSTR devicePath = nullptr;
        c.device->GetPath(&devicePath);
        // The path is checked against the device's own path, so the test does not depend on where
        // the device was opened.
        EXPECT_EQ(std::wstring(devicePath) + L"\\" + c.file, std::wstring(path));
        SysFreeString(path);
        SysFreeString(devicePath);
        DWORD value = 0;
        EXPECT_EQ(S_OK, file->GetCapabilities(&value));
        EXPECT_EQ(0x0002u, value);
        HICON icon = nullptr;
        EXPECT_EQ(S_OK, file->GetIcon(&icon));
        // The pseudo-file stands for data still to be received, so there is no size to report and
        // the call fails rather than giving 0.
        EXPECT_EQ(E_FAIL, file->GetSize(&value));
        // The rename comes after the path check, since it changes the name that the object
        // reports.
        EXPECT_EQ(S_OK, file->Rename(L"Other"));
        BSTR name = nullptr;
        file->GetName(&name);
        EXPECT_EQ(std::wstring(L"Other"), std::wstring(name));
        SysFreeString(name);
        file->Release();
        EXPECT_EQ(S_OK, c.device->GetCapabilities(&value));
        EXPECT_EQ(c.capabilities, value);
        EXPECT_EQ(S_OK, c.device->GetPortCapabilities(&value));
        EXPECT_EQ(c.portCapabilities, value);
        EXPECT_EQ(E_INVALIDARG, c.device->GetPortCapabilities(nullptr));
        c.device->Close();
    }
}

TEST_F(DeviceTransfers, ATextSendRunsAfterOkAndNothingGoesAfterCancel) {
    const std::string path = folder.File("abc.vqx");
    ASSERT_TRUE(testkit::WriteFileBytes(path, "abc\r\n"));
    PcPathFile source(path);
    VQX57VQXDevice& device = TheVQX57VQXDevice();
    OpenDevice(device);
    std::string message;
    // The step notes the window's title and posts the Cancel. Posting lets the step return before
    // the dialog acts on the command.
    owner.steps = {[&](HWND d) {
        message = testkit::WindowText(d);
        testkit::PostCommand(d, IDCANCEL);
    }};
    EXPECT_EQ(E_FAIL, device.CopyHere(&source));
    EXPECT_EQ("Send", message);
    // The port's record is empty: the message comes before the first byte, so a cancel there
    // leaves the collector undisturbed.
    EXPECT_EQ("", instrument.Heard());
    EXPECT_FALSE(hlc_ResetSelectedFiles()) << "the list is empty afterwards";

    ShownResult shown;
    // The script is wound back to its first step; without this the second send would start after
    // the step already used.
    owner.next = 0;
    owner.steps = {[](HWND d) { testkit::PostCommand(d, IDOK); }, ReadAndClose(owner, shown)};
    EXPECT_EQ(S_OK, device.CopyHere(&source));
    EXPECT_EQ("Transfer complete.", shown.status);
    // The text goes out between STX and ETX, followed by the sum in five digits: a, b and c are 97
    // + 98 + 99 = 294, so the line ends are not in it. The literal is split after \x03 because the
    // digits behind it would be read as part of the hex escape.
    EXPECT_EQ(std::string("\x02\r\nabc\r\n\x03") + "00294\r\n", instrument.Heard());
    EXPECT_FALSE(hlc_ResetSelectedFiles());

    // The path is asked for before any window opens. No step is set for this call, so a dialog
    // would find no one to answer it.
    source.failPath = true;
    EXPECT_EQ(E_ACCESSDENIED, device.CopyHere(&source)) << "the path's failure, no dialog";
    device.Close();
}

TEST_F(DeviceTransfers, OnlyTheExactNameUseJobNameSetsTheFlag) {
    // The target name is what the window would pass to CopyTo. Under the exact name the file is
    // called after the job, Alpha giving alpha.vqx; a name that differs in case alone is an
    // ordinary target and is kept.
    struct Case {
        const char* target;
        const char* firstJobFile;
    } const cases[] = {
        {"Use Job Name.VQX", "alpha.vqx"},
        {"use job name.vqx", "use job name.vqx"},
        {"mine.vqx", "mine.vqx"},
    };
    VQX57VQXDevice& device = TheVQX57VQXDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A finished transfer may leave the instrument without a port, so it is plugged in again
        // before the next row opens the device.
        if (!instrument.Port()) instrument.PlugInto(creation);
        OpenDevice(device);
        VqxTextCollector collector(instrument);
        const std::vector<std::string> lines = {VqxTextCollector::JobLine("Alpha"), "08TP1 1 2 3"};
        ShownResult shown;
        owner.next = 0;
        // The collector sends once the first window is up, when the receive is under way; the
        // second step reads the result and closes it.
        owner.steps = {[&](HWND) { collector.Send(VqxTextCollector::Stream(lines)); },
                       ReadAndClose(owner, shown)};
        IFileInfo* file = FirstChild(device);
        ASSERT_NE(nullptr, file);
        const std::string target = folder.File(c.target);
        EXPECT_EQ(S_OK, file->CopyTo(Wide(target).c_str()));
        file->Release();
        // Both lines must come back with their line ends and without the framing of the stream.
        EXPECT_EQ(lines[0] + "\r\n" + lines[1] + "\r\n", testkit::ReadFileBytes(folder.File(c.firstJobFile)));
        // The file is removed so that the next row cannot pass on what this one wrote.
        DeleteFileA(folder.File(c.firstJobFile).c_str());
        device.Close();
    }
}

TEST_F(DeviceTransfers, TheZBinDeviceHoldsItsLinkAndListsOnceUntilTouch) {
    VqxCollectorEmulator collector(instrument);
    // The second block, with no name and all zeros, ends the listing.
    collector.afterCommand[0x141] = {DirectoryBlock("Road 1", 300, 0x02, 7, 12),
                                     DirectoryBlock("", 0, 0, 0, 0)};
    VQX57ZDevice& device = TheVQX57ZDevice();
    ASSERT_EQ(S_OK, device.Open(owner.GetHandle(), L"\\Devices"));
    device.SetPortNumber(9); // no such port: the link does not open
    EXPECT_EQ(E_FAIL, device.Connect());
    // A failed Connect keeps its link object, so the next Connect can use it with the new port
    // number, and the error stays readable.
    ASSERT_NE(nullptr, device.Link()) << "the link stays";
    device.SetPortNumber(1);
    EXPECT_EQ(S_OK, device.Connect()) << "the next Connect opens it again";
    // The collector's "Road 1" shows as ROAD1.VQX: the blank is dropped, the letters are raised
    // and the extension is added.
    EXPECT_EQ(std::vector<std::wstring>{L"ROAD1.VQX"}, ChildNames(device));
    EXPECT_EQ(std::vector<std::wstring>{L"ROAD1.VQX"}, ChildNames(device));
    int listings = 0;
    // Counting the listing requests on the wire tells a remembered listing from a repeated one,
    // which the names alone cannot.
    for (const auto& packet : collector.packets)
        if (packet.command == 0x141) ++listings;
    EXPECT_EQ(1, listings) << "listed twice without Touch, asked once";
    EXPECT_EQ(S_OK, device.Disconnect());
    EXPECT_EQ(nullptr, device.Link());
    // The end of the link is the last packet the collector gets, so it has to go out before the
    // port is closed.
    EXPECT_EQ(0x148, collector.packets.back().command) << "the link was ended";
    EXPECT_TRUE(instrument.Closed()) << "and its port closed";
    device.Close();
}

// Cancel pressed in the "Copying" window, once it is there, as a click does: the command goes to
// the window from within the port's wait.
bool PressCopyingCancel() {
    // The window is found by its title. A false return means that it is not up yet and nothing was
    // pressed.
    HWND copying = FindWindowA(nullptr, "Copying");
    if (!copying) return false;
    // The message is sent, not posted, so the cancel has been handled by the time this returns and
    // the moment noted for it is right.
    SendMessageA(copying, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 LPARAM(GetDlgItem(copying, IDCANCEL)));
    return true;
}

// A Z-Bin receive that the collector stops answering after the answer and the header: a job
// comes as the summed text stream, a file by name over ZMODEM.
struct CopyingCancelCase {
    const char* what;
    uint16_t kind, command;
    const char* name;       // in the listing
    const char* headerName; // in the file header
    const char* target;
};
// GoogleTest finds this overload through the type's namespace and prints the row's name in place
// of its raw bytes.
void PrintTo(const CopyingCancelCase& c, std::ostream* out) {
    *out << c.what;
}
class CopyingCancel : public DeviceTransfers, public testing::WithParamInterface<CopyingCancelCase> {};

TEST_P(CopyingCancel, EndsTheZBinReceiveWithinASecondAndClaimsNothing) {
    const CopyingCancelCase& c = GetParam();
    VqxCollectorEmulator collector(instrument);
    collector.afterCommand[0x141] = {DirectoryBlock(c.name, 300, c.kind, 7, 2),
                                     DirectoryBlock("", 0, 0, 0, 0)};
    // The collector gives its answer and the file header and then has nothing more queued, so the
    // receive is left waiting for data with its window open.
    collector.afterCommand[c.command] = {Le16(0) + Le16(0) + Le16(1),
                                         FileHeaderRecord(c.headerName, 40, c.kind)};
    if (c.command == 0x143) {
        // The ZMODEM leg: the collector never answers the receiver's ZRINIT.
        collector.ackLines = false;
        collector.zmodemAfter = {c.command};
        // An empty string is no reply, so each frame the receiver sends is met with silence.
        collector.zmodemReact = [](const ZFrame&) { return std::string(); };
    }
    VQX57ZDevice& device = TheVQX57ZDevice();
    OpenDevice(device);
    ASSERT_EQ(S_OK, device.Connect());
    IFileInfo* file = FirstChild(device);
    ASSERT_NE(nullptr, file);
    // The press is due one second in, when the header has been read and the receive is waiting. It
    // is tried while the port is idle, since the CopyTo below does not return until the transfer
    // ends.
    CancelAt cancel(serialio_test::TestClock::Now() + 1000, PressCopyingCancel);
    cancel.OnPortIdle(linkClock, device.Link()->port);
    const FolderWatch watch(folder.Path());
    EXPECT_EQ(E_FAIL, file->CopyTo(Wide(folder.File(c.target)).c_str()));
    // A zero means that the press did not happen. This is asserted first, because the time
    // measured from it would mean nothing.
    ASSERT_NE(0u, cancel.DoneAt()) << "the Copying window was there";
    EXPECT_LE(serialio_test::TestClock::Now() - cancel.DoneAt(), 1000u)
        << "test-clock milliseconds after the press";
    EXPECT_STREQ("Transfer cancelled by user.", device.Link()->errorText);
    EXPECT_FALSE(watch.Claimed(c.target));
    // Besides the target itself, no partial file under another name may be left in the folder.
    EXPECT_FALSE(watch.OtherNewFile(c.target));
    file->Release();
    device.Disconnect();
    device.Close();
}

// The two rows take the two ways a file can come, and each name becomes part of the test's name,
// so it must be letters and digits and differ from the other.
INSTANTIATE_TEST_SUITE_P(
    Legs, CopyingCancel,
    testing::Values(CopyingCancelCase{"JobStream", 0x02, 0x14A, "Road 1", "ROAD1", "road1.vqx"},
                    CopyingCancelCase{"ZModem", 0x10, 0x143, "site.xfm", "site.xfm", "site.xfm"}),
    [](const testing::TestParamInfo<CopyingCancelCase>& info) { return std::string(info.param.what); });

TEST_F(DeviceTransfers, TheFeatureCodePseudoFileReceivesThePickedFile) {
    const std::string settingsFile = BaseRecvPickFile::LibrarySettingsFile();
    // This is asked before the entry is written, since writing it creates the file. At the end the
    // file is deleted if the test made it; one that was there before loses just the test's
    // section.
    const bool madeSettings = GetFileAttributesA(settingsFile.c_str()) == INVALID_FILE_ATTRIBUTES;
    WritePrivateProfileStringA("VQX57/55 FCodes (Binary)", "DefPath", folder.Path().c_str(),
                               settingsFile.c_str());
    const std::string data = "hello feature codes"; // its CRC-16/XMODEM is 0x0BA9
    VqxCollectorEmulator collector(instrument);
    collector.afterCommand[0x141] = {DirectoryBlock("CODES", uint32_t(data.size()), 0x08, 4, 1, 37),
                                     DirectoryBlock("", 0, 0, 0, 0, 37)};
    // The parts come in the order they are read: the answer, the file header, then a block head
    // with the data's size, 19, and its CRC, and the data itself.
    collector.afterCommand[0x145] = {Le16(0) + Le16(0) + Le16(1),
                                     FileHeaderRecord("CODES", uint32_t(data.size()), 8),
                                     Le16(2) + Le16(uint16_t(data.size())) + Le16(0x0ba9), data};
    VQX57BDevice& device = TheVQX57BDevice();
    OpenDevice(device);
    IFileInfo* file = FirstChild(device);
    ASSERT_NE(nullptr, file);
    const std::string target = folder.File("picked.fcs");
    ShownResult shown;
    // The first two steps both get the pick window: one checks the file, the next confirms. The
    // third belongs to the transfer window that follows.
    owner.steps = {[](HWND pick) {
                       // The one listed file checked through its row, then OK.
                       testkit::PostCommand(pick, IDC_PICK_ALL);
                   },
                   [](HWND pick) { testkit::PostCommand(pick, IDOK); }, ReadAndClose(owner, shown)};
    // The result is held back so that the status text is compared first; on a failure it says more
    // than the code does.
    const HRESULT copied = file->CopyTo(Wide(target).c_str());
    EXPECT_EQ("Transfer complete.", shown.status);
    EXPECT_EQ(S_OK, copied);
    EXPECT_EQ(data, testkit::ReadFileBytes(target));
    // After the receive the device's settings hold the filter ids as the accepted kinds, nine of
    // them and in the same order.
    EXPECT_EQ(
        std::vector<uint32_t>(std::begin(kVqxFilterIds), std::end(kVqxFilterIds)),
        std::vector<uint32_t>(device.portSettings_.acceptedKinds, device.portSettings_.acceptedKinds + 9));

    owner.next = 0;
    // A cancel in the picker ends the receive with no further step, and the same file object can
    // be used again after a completed copy.
    owner.steps = {[](HWND pick) { testkit::PostCommand(pick, IDCANCEL); }};
    // The listing is queued again, because the second copy has to show the picker before it can be
    // cancelled.
    collector.afterCommand[0x141] = {DirectoryBlock("CODES", uint32_t(data.size()), 0x08, 4, 1, 37),
                                     DirectoryBlock("", 0, 0, 0, 0, 37)};
    if (!instrument.Port()) instrument.PlugInto(creation);
    EXPECT_EQ(E_FAIL, file->CopyTo(Wide(folder.File("cancelled.fcs")).c_str()));
    file->Release();
    device.Close();
    // A null key removes the whole section, so the test's folder does not stay behind as the
    // default path.
    WritePrivateProfileStringA("VQX57/55 FCodes (Binary)", nullptr, nullptr, settingsFile.c_str());
    if (madeSettings) DeleteFileA(settingsFile.c_str());
}

TEST_F(DeviceTransfers, TheTotalStationsUploadAndClearThroughTheUploadDialog) {
    for (QmvUploadDevice* device : std::vector<QmvUploadDevice*>{&TheQmv7FDevice(), &TheQmv8FDevice()}) {
        if (!instrument.Port()) instrument.PlugInto(creation);
        // The emulator is made anew for each device, so the records checked below come from this
        // upload alone.
        QmvStationEmulator station(instrument);
        OpenDevice(*device);
        DWORD capabilities = 0;
        device->GetCapabilities(&capabilities);
        EXPECT_EQ(0x3230u, capabilities);
        device->GetPortCapabilities(&capabilities);
        EXPECT_EQ(0x2A92u, capabilities);
        // These stations have no pseudo-file: they take uploads, so the listing is empty.
        EXPECT_TRUE(ChildNames(*device).empty());
        const std::string path = folder.File("pts.qmv");
        ASSERT_TRUE(testkit::WriteFileBytes(path, "P1\r\nP2\r\n"));
        PcPathFile source(path);
        ShownResult shown;
        owner.next = 0;
        // One step is enough because the upload window comes up directly, without a message to
        // confirm before it.
        owner.steps = {ReadAndClose(owner, shown)};
        EXPECT_EQ(S_OK, device->CopyHere(&source));
        // The station gets each line as a record of its own, without the line end.
        EXPECT_EQ((std::vector<std::string>{"P1", "P2"}), station.Records());
        EXPECT_FALSE(hlc_ResetSelectedFiles());
        {
            testkit::BoxAnswerer first(testkit::BoxQuery{"Warning", "Do you want to proceed?", 0}, IDNO);
            EXPECT_EQ(E_FAIL, device->DeleteAll());
            // The failure alone could have another cause, so the test also makes sure that the box
            // was shown and that its No was the reason.
            ASSERT_TRUE(first.Found());
            EXPECT_EQ("All data will be erased.  Do you want to proceed?", first.Seen().text);
        }
        device->Close();
    }
}

} // namespace
} // namespace instdrv_test
