// The device side of the transfer window: the root "Devices" with the seventeen devices, the
// classic devices' common operations, the re-read of a list-reading device over a test link,
// and the receive of a device file with its "Copying" window.
#include "devicedirectory.h"
#include "devicefileobject.h"
#include "fake_nodes.h"
#include "link_fixture.h"
#include "olddevices.h"
#include "progress.h"
#include "test_link.h"
#include "../resource.h"
#include "../devices/totalstations/qmvbdevice.h"
#include "../devices/totalstations/totalstationdevices.h"

#include "boxanswerer.h"
#include "instdrv/selectedfiles.h"
#include "snapshot.h"
#include "testkit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Exercises the device objects through their interfaces, with a test link standing in for the
// instrument's transport. Listing a ReadingDevice connects it to that link and turns the link's
// records into file objects; CopyTo on such a file passes its record back to the link's receive.
// The link's records and its log of calls are shared with the tests, which tell by them whether a
// listing was read again or walked from the kept files. A device is opened under a parent path
// before use and closed before its link is destroyed.
std::vector<std::wstring> ChildNames(IDirectoryInfo* directory) {
    std::vector<std::wstring> names;
    // The result is ignored on purpose of listing: after a failed read the files kept from before
    // can still be walked.
    directory->BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(directory->Next(&child))) {
        names.push_back(NameOf(child));
        // Next hands out a reference; the name has been copied by now, so it can go.
        child->Release();
    }
    directory->EndEnum();
    return names;
}

// The pointers carry no reference of their own and hold as long as the directory keeps the
// objects. A test that needs one across a re-read takes its own reference first.
std::vector<ISystemInfo*> Children(IDirectoryInfo* directory) {
    std::vector<ISystemInfo*> children;
    directory->BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(directory->Next(&child))) {
        children.push_back(child);
        child->Release(); // the device's list keeps it
    }
    directory->EndEnum();
    return children;
}

std::wstring PathOf(ISystemInfo* node) {
    BSTR path = nullptr;
    // A failed call and a null path both give an empty string, so a comparison with an expected
    // path fails instead of crashing.
    if (FAILED(node->GetPath(&path)) || !path) return L"";
    std::wstring text(path);
    SysFreeString(path);
    return text;
}

TEST(DeviceRoot, ListsTheSeventeenDevicesInOrderThenTheExtraObject) {
    Tally tally;
    FakeFile* extra = new FakeFile(L"Extra", &tally);
    // The test's own reference keeps the object alive after the root has gone, so that its count
    // can still be read at the end.
    extra->AddRef();
    DeviceDirectoryObject* root = new DeviceDirectoryObject();
    root->AddRef();
    EXPECT_EQ(S_OK, root->Init(nullptr, extra));
    // Starts as a non-null value, so the null check below proves that the refused QueryInterface
    // cleared it.
    void* asked = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, root->QueryInterface(IID_IDeviceInfo, &asked));
    EXPECT_EQ(nullptr, asked);
    ASSERT_EQ(S_OK, root->QueryInterface(IID_IDirectoryInfo, &asked));
    EXPECT_EQ(static_cast<IDirectoryInfo*>(root), asked);
    // Gives back the reference from the successful QueryInterface; the test's own one still holds
    // the root.
    root->Release();
    EXPECT_EQ(L"Devices", NameOf(root));
    EXPECT_EQ(L"\\Devices", PathOf(root));
    const std::vector<std::wstring> expected = {
        L"HXW3A",
        L"Quenor",
        L"Quenor IS",
        L"HXW4",
        L"VQX57/55 (VQX format)",
        L"VQX57/55 (Z-Bin format)",
        L"VQX57/55 FCodes (Binary)",
        L"Wexlon",
        L"ZKC3 Card Reader",
        L"ZKC4 Card Reader",
        L"VORDAGPS",
        L"WRQ-Series Receivers",
        L"QMVB9/QMVK Total Station",
        L"QMV8F",
        L"QMV7F/7W",
        L"VORDAQMV Memory",
        L"QMV Series 300",
        L"Zembrel",
        L"Extra",
    };
    EXPECT_EQ(expected, ChildNames(root));
    ISystemInfo* hxw = Children(root).front();
    EXPECT_EQ(L"\\Devices\\HXW3A", PathOf(hxw));
    DWORD attributes = 0, capabilities = 0;
    EXPECT_EQ(S_OK, root->GetAttributes(&attributes));
    EXPECT_EQ(DWORD(FILE_ATTRIBUTE_HIDDEN), attributes);
    EXPECT_EQ(S_OK, hxw->GetCapabilities(&capabilities));
    EXPECT_EQ(0x0b78u, capabilities);
    EXPECT_EQ(E_FAIL, root->Touch());
    root->Release(); // the root goes: every device is closed
    BSTR name = nullptr;
    EXPECT_EQ(E_FAIL, hxw->GetName(&name)) << "closed with the root";
    // The one reference left is the test's own.
    EXPECT_EQ(1, extra->References()) << "the root's list let the extra object go";
    extra->Release();
}

// A list-reading classic device whose Connect makes the test link its active link.
const ClassicDeviceRow kReadingRow = {103, 4895, 108, 0x1830, 0x03fff, true};
class ReadingDevice : public OldDevices {
public:
    ReadingDevice() : OldDevices(kReadingRow) {}
    HRESULT STDMETHODCALLTYPE Connect() override {
        ++connects;
        // Returns before activeLink_ is assigned, so a failed connect leaves the link of an
        // earlier one in place.
        if (failConnect) return E_FAIL;
        activeLink_ = link;
        return S_OK;
    }
    // Borrowed: the fixture owns the link and has to set this before the first listing.
    CommBase* link = nullptr;
    int connects = 0;
    bool failConnect = false;
};

DeviceFileRecord Listed(const char* name, uint32_t kind, uint32_t size) {
    // Zeroes the fields not given, among them next, so a record stands as a list of one until it
    // is chained.
    DeviceFileRecord record = {};
    strcpy(record.name, name);
    record.kind = kind;
    record.size = size;
    return record;
}

class ClassicDevices : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        instrument.PlugInto(creation);
        testLink.reset(new TestLink(&settings));
        device.link = testLink.get();
        // Gives the device the path "\Devices\VQX57/55 (Z-Bin format)", from which the paths of
        // its files are built.
        ASSERT_EQ(S_OK, device.Open(nullptr, L"\\Devices"));
    }
    void TearDown() override {
        // The device holds plain pointers to the link, so it is closed while the link still
        // exists.
        device.Close();
        testLink.reset();
        LinkTest::TearDown();
    }
    int ListCalls() const {
        int calls = 0;
        for (const std::string& call : testLink->calls)
            calls += call == "GetFileList";
        return calls;
    }

    ReadingDevice device;
    std::unique_ptr<TestLink> testLink;
};

TEST_F(ClassicDevices, AListIsReadOnceUntilTouchAndFilesStillPresentKeepTheirObjects) {
    testLink->records = {Listed("JOB1", 1, 100), Listed("OLD", 2, 200)};
    // The link lists JOB1 before OLD, yet OLD comes out first: the order of the records is
    // reversed.
    EXPECT_EQ((std::vector<std::wstring>{L"OLD", L"JOB1"}), ChildNames(&device)) << "head first";
    EXPECT_EQ((std::vector<std::wstring>{L"OLD", L"JOB1"}), ChildNames(&device));
    EXPECT_EQ(1, ListCalls()) << "the second listing walks the files read before";
    ISystemInfo* job = Children(&device)[1];
    // Keeps the object alive through the re-read; otherwise an equal address below might belong to
    // a new object placed in freed memory.
    job->AddRef();
    EXPECT_EQ(L"\\Devices\\VQX57/55 (Z-Bin format)\\JOB1", PathOf(job));
    // "job1" differs from JOB1 in case alone and is matched to the existing file, while OLD is
    // missing and therefore leaves the list.
    testLink->records = {Listed("job1", 1, 100), Listed("NEW", 4, 5)};
    EXPECT_EQ(S_OK, device.Touch());
    EXPECT_EQ((std::vector<std::wstring>{L"NEW", L"JOB1"}), ChildNames(&device)) << "the first name stays";
    EXPECT_EQ(2, ListCalls());
    EXPECT_EQ(job, Children(&device)[1]) << "the same object";
    EXPECT_EQ(1u, job->Release()) << "the list still holds it";
}

TEST_F(ClassicDevices, AFailedConnectKeepsTheFilesAndIsReported) {
    testLink->records = {Listed("JOB1", 1, 100)};
    // Fills the list first, so that there are files to keep when the re-read asked for by Touch
    // cannot connect.
    ChildNames(&device);
    device.Touch();
    device.failConnect = true;
    // The failure is reported, but the enumeration is open all the same: a caller may go on with
    // Next and must still call EndEnum.
    EXPECT_EQ(E_FAIL, device.BeginEnum());
    ISystemInfo* child = nullptr;
    ASSERT_EQ(S_OK, device.Next(&child)) << "the enumeration opens over the files read before";
    EXPECT_EQ(L"JOB1", NameOf(child));
    child->Release();
    device.EndEnum();
}

TEST_F(ClassicDevices, ARecordWhosePathWouldNotFitIsAFailedRecord) {
    // The folder part has 33 characters, so the name gets 259 - 33 + 1 = 227 and the path 260, one
    // more than the 259 that fit beside a terminator.
    const std::string longName(259 - std::string("\\Devices\\VQX57/55 (Z-Bin format)\\").size() + 1, 'L');
    DeviceFileRecord* list = new DeviceFileRecord(Listed(longName.c_str(), 1, 1));
    list->next = new DeviceFileRecord(Listed("FITS", 1, 1));
    // One failed record makes the whole result E_FAIL but does not stop the reading: FITS, behind
    // it in the list, is still taken.
    EXPECT_EQ(E_FAIL, device.ReadDirectory(list));
    EXPECT_EQ((std::vector<std::wstring>{L"FITS"}), ChildNames(&device));
}

TEST_F(ClassicDevices, ReceivingAFileGivesTheLinkItsRecordAndShowsTheProgress) {
    DeviceFileRecord record = Listed("JOB7", 17, 4321);
    record.type = 0x42;
    record.deviceValue = 0xDEADBEEF;
    record.fileId = 9;
    // Needs more than 16 bits: cut to a 16-bit field it would come back as 4464.
    record.fileNumber = 70000;
    testLink->records = {record};
    ISystemInfo* file = Children(&device).front();
    IFileInfo* info = nullptr;
    ASSERT_EQ(S_OK, file->QueryInterface(IID_IFileInfo, reinterpret_cast<void**>(&info)));
    HICON icon = nullptr;
    EXPECT_EQ(S_OK, info->GetIcon(&icon)) << "kind 17: icon 4817";
    EXPECT_NE(nullptr, icon);
    DeviceFileRecord seen = {};
    int bar = -1;
    std::string text;
    bool windowDuring = false;
    // Runs inside CopyTo, while the window exists; what it sees is copied into locals and checked
    // after the call.
    testLink->onReceive = [&](DeviceFileRecord* asked) {
        seen = *asked;
        HWND window = testkit::WaitForTopWindow("Copying", 2000);
        windowDuring = window != nullptr;
        text = testkit::WindowText(GetDlgItem(window, IDC_PROGRESS_TEXT));
        testLink->progressProc(150, testLink->progressUserData); // held within the range
        // Lower than the value before, and the bar must follow it down: 40 is read back, not the
        // highest position reached.
        testLink->progressProc(40, testLink->progressUserData);
        bar = int(SendDlgItemMessageA(window, IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0));
        // A nonzero result makes CopyTo succeed; the 0 returned further down makes it E_FAIL.
        return 1;
    };
    EXPECT_EQ(S_OK, info->CopyTo(L"C:\\Received\\JOB7.DAT"));
    EXPECT_STREQ("C:\\Received\\JOB7.DAT", seen.pcPath);
    EXPECT_STREQ("JOB7", seen.name);
    EXPECT_EQ(4321u, seen.size);
    EXPECT_EQ(17u, seen.kind);
    EXPECT_EQ(0x42, seen.type);
    EXPECT_EQ(0xDEADBEEFu, seen.deviceValue);
    EXPECT_EQ(9, seen.fileId);
    EXPECT_EQ(70000u, seen.fileNumber);
    EXPECT_TRUE(windowDuring);
    EXPECT_EQ("JOB7", text);
    EXPECT_EQ(40, bar);
    EXPECT_EQ(nullptr, testkit::WaitForTopWindow("Copying", 0)) << "the window is gone afterwards";
    // The callback is withdrawn with the window, so a later report from the link cannot reach a
    // window that is gone.
    EXPECT_EQ(nullptr, testLink->progressProc);
    testLink->onReceive = [](DeviceFileRecord*) { return 0; };
    EXPECT_EQ(E_FAIL, info->CopyTo(L"C:\\Received\\JOB7.DAT"));
    EXPECT_EQ(E_INVALIDARG, info->CopyTo(nullptr));
    // Without an active link: at once, no window, no call.
    device.activeLink_ = nullptr;
    // Forgets the calls of the earlier copies, so an empty log speaks for the next CopyTo alone.
    testLink->calls.clear();
    testLink->onReceive = [&](DeviceFileRecord*) {
        ADD_FAILURE() << "no call";
        return 1;
    };
    EXPECT_EQ(E_FAIL, info->CopyTo(L"C:\\Received\\JOB7.DAT"));
    EXPECT_TRUE(testLink->calls.empty());
    info->Release();
}

TEST_F(ClassicDevices, TheCommonOperations) {
    BSTR text = nullptr;
    EXPECT_EQ(S_OK, device.Rename(L"Renamed"));
    EXPECT_EQ(L"Renamed", NameOf(&device));
    EXPECT_EQ(L"\\Devices\\VQX57/55 (Z-Bin format)", PathOf(&device)) << "the path stays";
    EXPECT_EQ(S_OK, device.GetFileTypes(&text));
    EXPECT_EQ(
        std::wstring(L"VQX Files (*.vqx)|*.vqx|Feature Code Stack Files (*.fcs)|*.fcs|Transformation files "
                     L"Files (*.XFM)|*.XFM|All Files (*.*)|*.*|"),
        std::wstring(text));
    SysFreeString(text);
    DWORD word = 0;
    EXPECT_EQ(S_OK, device.GetPortSettings(&word));
    EXPECT_EQ(DWORD(PSW_DEFAULT), word);
    EXPECT_EQ(S_OK, device.SetPortNumber(4));
    EXPECT_EQ(S_OK, device.GetPortNumber(&word));
    EXPECT_EQ(4u, word);
    EXPECT_EQ(4, device.portSettings_.port.comNumber);
    // 256 cut to a byte would be 0; the number is refused instead, and the 4 set before stays.
    EXPECT_EQ(E_INVALIDARG, device.SetPortNumber(256)) << "not wrapped into the port byte";
    EXPECT_EQ(4, device.portSettings_.port.comNumber);
    EXPECT_EQ(E_INVALIDARG, device.GetPortCapabilities(nullptr));
    EXPECT_EQ(E_NOTIMPL, device.Defragment());
    device.Close();
    EXPECT_EQ(E_FAIL, device.GetName(&text));
    EXPECT_EQ(E_FAIL, device.GetPath(&text));
    // The device's part with its backslash has 24 characters, so a parent of 76 makes 100, which
    // Open refuses. Dropping one character gives 99, which it accepts.
    std::wstring parent(100 - std::wstring(L"\\VQX57/55 (Z-Bin format)").size(), L'p');
    EXPECT_EQ(E_FAIL, device.Open(nullptr, parent.c_str())) << "a path of 100 characters";
    // A refused Open leaves the device closed, so it can be opened again with a shorter path.
    EXPECT_FALSE(device.IsOpen());
    parent.pop_back();
    EXPECT_EQ(S_OK, device.Open(nullptr, parent.c_str()));
}

TEST(DeviceIcons, TheQmvSeries300HasNoIcon) {
    Qmv300Device& qmv = TheQmv300Device();
    ASSERT_EQ(S_OK, qmv.Open(nullptr, L"\\Devices"));
    // Non-null at the start, so the check below shows that the failed call cleared it.
    HICON icon = reinterpret_cast<HICON>(1);
    EXPECT_EQ(E_FAIL, qmv.GetIcon(&icon));
    EXPECT_EQ(nullptr, icon);
    EXPECT_EQ(S_OK, TheQmvBDevice().Open(nullptr, L"\\Devices"));
    EXPECT_EQ(S_OK, TheQmvBDevice().GetIcon(&icon));
    // The accessors return the same objects on each call, so these are closed to leave them ready
    // for another test's Open.
    qmv.Close();
    TheQmvBDevice().Close();
}

TEST(TotalStation, ClearAnsweredNoDoesNothingAndASendLeavesTheListEmpty) {
    QmvBDevice& qmv = TheQmvBDevice();
    ASSERT_EQ(S_OK, qmv.Open(nullptr, L"\\Devices"));
    {
        // Waits for the box before DeleteAll is called, because that call does not return until
        // the question is answered; the block ends the answerer before the send is tried.
        testkit::BoxAnswerer answerer(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDNO);
        EXPECT_EQ(E_FAIL, qmv.DeleteAll());
        ASSERT_TRUE(answerer.Found());
        EXPECT_EQ("All data will be erased.  Do you want to proceed?", answerer.Seen().text);
    }
    Tally tally;
    FakeFile* source = new FakeFile(L"POINTS.QMV", &tally);
    source->AddRef();
    // Starts from an empty list, so entries left by another test cannot affect the check after the
    // send.
    hlc_ClearSelectedFiles();
    // The source's own error code is passed on unchanged, and the selected-files list has to be
    // emptied on this path too.
    EXPECT_EQ(E_NOTIMPL, qmv.CopyHere(source)) << "a source without a path: its failure, and no dialog";
    EXPECT_FALSE(hlc_ResetSelectedFiles()) << "the list is empty afterwards";
    source->Release();
    qmv.Close();
}

TEST(CopyingWindow, CancelCancelsTheSessionAndThePositionIsHeldInTheRange) {
    // Declared before the window that points to it, so it is destroyed after it.
    CancelToken token;
    Progress progress(nullptr, &token);
    ASSERT_TRUE(progress.Create());
    progress.Show(SW_SHOW);
    // Sets the upper end to 200: 250 is then held at 200, and -3 at 0.
    progress.SetText("ROAD1", 200);
    progress.SetPosition(250);
    EXPECT_EQ(200, progress.Position());
    progress.SetPosition(-3);
    EXPECT_EQ(0, progress.Position());
    progress.SetPosition(120);
    // Asks the bar control itself, so the position is known to have reached the screen's control
    // and not just the object's own value.
    EXPECT_EQ(120, int(SendDlgItemMessageA(progress.GetHandle(), IDC_PROGRESS_BAR, PBM_GETPOS, 0, 0)));
    EXPECT_EQ("ROAD1", testkit::WindowText(GetDlgItem(progress.GetHandle(), IDC_PROGRESS_TEXT)));
    EXPECT_FALSE(token.Cancelled());
    // Sent, so the click has been handled on return and the token can be checked without waiting.
    SendMessageA(GetDlgItem(progress.GetHandle(), IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_TRUE(token.Cancelled()) << "the receive's session is cancelled";
    EXPECT_TRUE(IsWindowVisible(progress.GetHandle())) << "the receive closes it, not Cancel";
    Snapshot(progress.GetHandle(), "instdrv_copying");
}

} // namespace
} // namespace instdrv_test
