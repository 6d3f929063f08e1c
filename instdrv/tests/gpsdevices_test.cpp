// The HXW3A, HXW4 and WRQ receiver devices over their links on scripted receivers: connecting
// and listing once, a listing that fails part-way, deletes, the clear with its warning, write
// protection, the card status window run modally and driven like a user would, and a file
// copied to the PC through the "Copying" window, claimed only whole, with Cancel pressed while
// the receiver keeps silent. Every test runs on a clean line and once more on the seeded faulty
// line.
#include "../devices/gpsreceivers/gpsdevices.h"
#include "../devices/gpsreceivers/hxw3comm.h"
#include "../devices/gpsreceivers/hxw4comm.h"
#include "../devices/gpsreceivers/q47comm.h"
#include "../resource.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "fake_nodes.h"
#include "hostile_line.h"
#include "faulty_line.h"
#include "link_fixture.h"
#include "receiver_replies.h"
#include "snapshot.h"
#include "testkit.h"
#include "wrq_receiver_emulator.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// The HXW3A receiver: CR-ended commands answered from a table (the last reply of a row
// repeats; a missing row is silence).
struct Hxw3Receiver {
    std::map<std::string, std::vector<std::string>> replies;
    std::vector<std::string> commands;
    std::string pending;
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        pending += bytes;
        size_t end;
        while ((end = pending.find('\r')) != std::string::npos) {
            const std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            commands.push_back(command);
            auto found = replies.find(command);
            if (found == replies.end() || found->second.empty()) continue;
            const std::string reply = found->second.front();
            if (found->second.size() > 1) found->second.erase(found->second.begin());
            self.Send(reply, at + 1);
        }
    }
    int Count(const std::string& command) const {
        return int(std::count(commands.begin(), commands.end(), command));
    }
};

// The HXW4 receiver: each frame heard is answered with a type 0x06 frame of the table's data
// for its command (no row: silence).
struct Hxw4Receiver {
    std::map<int, std::string> replies;
    std::vector<std::pair<int, std::string>> heard; // command and data
    std::string pending;
    void Take(ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        pending += bytes;
        while (pending.size() >= 8) {
            const size_t length = uint8_t(pending[4]) | uint8_t(pending[5]) << 8;
            if (pending.size() < length + 4) return;
            const int command = uint8_t(pending[3]);
            heard.push_back({command, pending.substr(6, length - 4)});
            pending.erase(0, length + 4);
            auto found = replies.find(command);
            if (found != replies.end()) self.Send(Frame(0x06, found->second), at + 1);
        }
    }
};

class Owner : public testkit::DialogScriptOwner {
public:
    Owner() : DialogScriptOwner("Receivers owner", 60, 60, 520, 400) {}
};

std::string Text(HWND dialog, int id) {
    return testkit::WindowText(GetDlgItem(dialog, id));
}

// What the status window showed once its button read "&Ok".
struct StatusLines {
    std::string caption, type, size, freeSpace, battery, writeProtected, button;
};

std::vector<std::wstring> ListNames(IDirectoryInfo* directory, HRESULT* begun) {
    std::vector<std::wstring> names;
    *begun = directory->BeginEnum();
    ISystemInfo* child = nullptr;
    while (SUCCEEDED(directory->Next(&child))) {
        names.push_back(NameOf(child));
        child->Release();
    }
    directory->EndEnum();
    return names;
}

// The first child of a device, with a reference of the caller's.
IFileInfo* FirstFile(IDirectoryInfo* directory) {
    directory->BeginEnum();
    ISystemInfo* child = nullptr;
    directory->Next(&child);
    directory->EndEnum();
    return static_cast<IFileInfo*>(child);
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// A user's click on a button of a window (found by its caption), once the window is there: the
// click is posted, and the link clock woken a millisecond later so that the wait's next round
// dispatches it before the clock goes on to the wait's end (a CancelAt press on its pauses).
std::function<bool()> ClickOn(LinkTestClock& clock, const char* caption, int button) {
    return [&clock, caption, button] {
        HWND target = testkit::WaitForTopWindow(caption, 0);
        if (!target) return false;
        clock.WakeAt(clock.Now() + 1);
        PostMessageA(GetDlgItem(target, button), BM_CLICK, 0, 0);
        return true;
    };
}

class ReceiverDevices : public LinkTest, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        FaultyLine(instrument, GetParam());
        instrument.PlugInto(creation);
    }
    void TearDown() override {
        if (device) device->Close();
        LinkTest::TearDown();
    }
    void OpenDevice(GpsReceiverDevice& which, HWND owner = nullptr) {
        device = &which;
        ASSERT_EQ(S_OK, device->Open(owner, L"\\Devices"));
        EXPECT_EQ(nullptr, device->ownComm);
    }
    void ListenHxw3() {
        hxw3.replies[".ECMD"] = {Hex(Bytes({0}))};
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            hxw3.Take(self, bytes, at);
        });
    }
    void ListenHxw4() {
        for (int command : {0xB0, 0xB2})
            hxw4.replies[command] = std::string();
        instrument.SetListener([this](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
            hxw4.Take(self, bytes, at);
        });
    }
    // Runs ShowStatus with the owner's script: waits for the result, reads the lines, keeps a
    // picture when named and presses the button.
    // The status window of the device opened under an owner of its own, run to its end (its
    // picture kept under the name given); the status command answers S_OK.
    StatusLines StatusOf(GpsReceiverDevice& which, const char* picture = nullptr) {
        Owner owner;
        OpenDevice(which, owner.GetHandle());
        HRESULT result = E_FAIL;
        const StatusLines lines = RunStatus(owner, picture, &result);
        EXPECT_EQ(S_OK, result);
        return lines;
    }
    StatusLines RunStatus(Owner& owner, const char* picture, HRESULT* result) {
        StatusLines lines;
        auto idles = std::make_shared<int>(0);
        owner.steps = {[&, idles](HWND d) {
            if (Text(d, IDCANCEL) != "&Ok" && ++*idles < 20000) {
                --owner.next;
                return;
            }
            lines = {testkit::WindowText(d),
                     Text(d, IDC_SENDING_TEXT_108),
                     Text(d, IDC_SENDING_TEXT_112),
                     Text(d, IDC_SENDING_STATUS),
                     Text(d, IDC_SENDING_SECOND_TEXT),
                     Text(d, IDC_SENDING_TEXT_107),
                     Text(d, IDCANCEL)};
            if (picture && GetParam() == Line::kClean) Snapshot(d, picture);
            testkit::PostCommand(d, IDCANCEL);
        }};
        *result = device->ShowStatus();
        return lines;
    }

    GpsReceiverDevice* device = nullptr;
    Hxw3Receiver hxw3;
    Hxw4Receiver hxw4;
};

TEST_P(ReceiverDevices, TheirRowsAndNoCopyDestination) {
    const struct {
        GpsReceiverDevice* device;
        const wchar_t* name;
        DWORD capabilities, portCapabilities;
    } cases[] = {{&TheHXW3ADevice(), L"HXW3A", 0x0B78, 0x6A3F},
                 {&TheHXW4Device(), L"HXW4", 0x0B78, 0x6A3F},
                 {&TheWRQDevice(), L"WRQ-Series Receivers", 0x0A30, 0x6A7F}};
    for (const auto& c : cases) {
        OpenDevice(*c.device);
        DWORD bits = 0;
        EXPECT_EQ(S_OK, device->GetCapabilities(&bits));
        EXPECT_EQ(c.capabilities, bits);
        EXPECT_EQ(0u, bits & CAP_COPYTO);
        EXPECT_EQ(S_OK, device->GetPortCapabilities(&bits));
        EXPECT_EQ(c.portCapabilities, bits);
        EXPECT_EQ(E_INVALIDARG, device->GetPortCapabilities(nullptr));
        EXPECT_EQ(c.name, NameOf(device));
        EXPECT_EQ(E_FAIL, device->DeleteChildren(nullptr, 0)) << "no link before Connect";
        device->Close();
    }
    device = nullptr;
}

TEST_P(ReceiverDevices, ExpandingTheHxw3aListsOnceAndStaysConnected) {
    ListenHxw3();
    hxw3.replies[".DIR 0"] = {Hex(Page({Entry("SITE1", 'Z', 1200), Entry("CARD", 'Y', 300)}, 0))};
    OpenDevice(TheHXW3ADevice());
    HRESULT begun = E_FAIL;
    // The device list holds the last listed file first.
    const std::vector<std::wstring> expected = {L"CARD.HX4", L"SITE1.HXW"};
    EXPECT_EQ(expected, ListNames(device, &begun));
    EXPECT_EQ(S_OK, begun);
    EXPECT_EQ(1, hxw3.Count(".DIR 0"));
    EXPECT_GE(hxw3.Count(".CMD"), 1);
    EXPECT_NE(nullptr, device->ownComm);
    EXPECT_EQ(device->ownComm, device->activeLink_);
    EXPECT_NE(nullptr, device->ownComm->port) << "the port stays open";

    const size_t heard = instrument.Heard().size();
    EXPECT_EQ(expected, ListNames(device, &begun));
    EXPECT_EQ(S_OK, begun);
    EXPECT_EQ(heard, instrument.Heard().size()) << "a second expansion sends nothing";

    EXPECT_EQ(S_OK, device->Disconnect());
    EXPECT_EQ(nullptr, device->ownComm);
    EXPECT_EQ(nullptr, device->activeLink_);
    EXPECT_TRUE(instrument.Closed());
}

TEST_P(ReceiverDevices, AListingThatFailsOnItsSecondPageShowsTheFirstAndAsksAgain) {
    ListenHxw3();
    std::vector<std::string> entries;
    for (int i = 0; i < 16; ++i)
        entries.push_back(Entry("F" + std::to_string(i), 'Z', 100 + i));
    hxw3.replies[".DIR 0"] = {Hex(Page(entries, 1))}; // ".DIR 1" is never answered
    OpenDevice(TheHXW3ADevice());
    HRESULT begun = S_OK;
    const std::vector<std::wstring> names = ListNames(device, &begun);
    EXPECT_EQ(E_FAIL, begun);
    ASSERT_EQ(16u, names.size());
    EXPECT_EQ(L"F15.HXW", names.front());
    EXPECT_EQ(L"F0.HXW", names.back());
    EXPECT_EQ(1, hxw3.Count(".DIR 1"));

    ListNames(device, &begun);
    EXPECT_EQ(E_FAIL, begun);
    EXPECT_EQ(2, hxw3.Count(".DIR 0")) << "the next listing reads again";
}

TEST_P(ReceiverDevices, Hxw4WriteProtectAndEnableSendTheirFrames) {
    ListenHxw4();
    hxw4.replies[0xC6] = Bytes({0});
    OpenDevice(TheHXW4Device());
    EXPECT_EQ(S_OK, device->WriteProtect());
    const std::vector<std::pair<int, std::string>> expected = {
        {0xB0, ""}, {0xB0, ""}, {0xC6, "S"}, {0xB2, ""}};
    EXPECT_EQ(expected, hxw4.heard);
    hxw4.heard.clear();
    EXPECT_EQ(S_OK, device->WriteEnable());
    ASSERT_EQ(4u, hxw4.heard.size());
    EXPECT_EQ(std::make_pair(0xC6, std::string("R")), hxw4.heard[2]);

    hxw4.replies[0xC6] = Bytes({0x13});
    EXPECT_EQ(E_FAIL, device->WriteProtect()) << "a refused change";
}

TEST_P(ReceiverDevices, WrqDeletesNothingAndAnswersFailForEveryFile) {
    WrqReceiverEmulator wrq(instrument, 5000, 3);
    OpenDevice(TheWRQDevice());
    ASSERT_EQ(S_OK, device->Connect()) << device->ownComm->errorText;
    Tally tally;
    FakeFile* first = new FakeFile(L"AB12045A.WRQ", &tally);
    FakeFile* second = new FakeFile(L"AB12045B.WRQ", &tally);
    first->AddRef();
    second->AddRef();
    ISystemInfo* files[] = {first, second};
    const size_t heard = instrument.Heard().size();
    EXPECT_EQ(E_FAIL, device->DeleteChildren(files, 2));
    EXPECT_EQ(heard, instrument.Heard().size());
    first->Release();
    second->Release();
}

TEST_P(ReceiverDevices, ClearAsksFirstAndNoSendsNothing) {
    WrqReceiverEmulator wrq(instrument, 5000, 3);
    OpenDevice(TheWRQDevice());
    {
        testkit::BoxAnswerer no(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDNO);
        EXPECT_EQ(E_FAIL, device->DeleteAll());
        EXPECT_TRUE(no.Found());
    }
    EXPECT_TRUE(instrument.Heard().empty());
    {
        testkit::BoxAnswerer yes(testkit::BoxQuery{"Warning", "All data will be erased", 0}, IDYES);
        EXPECT_EQ(S_OK, device->DeleteAll());
        EXPECT_TRUE(yes.Found());
    }
    EXPECT_NE(wrq.sentences.end(), std::find(wrq.sentences.begin(), wrq.sentences.end(), "$PASHS,CLM"));
}

TEST_P(ReceiverDevices, Hxw3aStatusWindowShowsTheCardLines) {
    ListenHxw3();
    // size field 124 (x 256 bytes), flags 0x08 (write protected), free space 100000.
    hxw3.replies[".CARDSTAT"] = {Hex(Bytes({124, 0, 0x08, 0, 0xA0, 0x86, 0x01, 0x00}))};
    const StatusLines lines = StatusOf(TheHXW3ADevice(), "instdrv_receiver_status");
    EXPECT_EQ("Status", lines.caption);
    EXPECT_EQ("Card Type: SRAM Card", lines.type);
    EXPECT_EQ("Card Size: 32K", lines.size);
    EXPECT_EQ("Free Space: 100000 (97K)", lines.freeSpace);
    EXPECT_EQ("Battery: Good", lines.battery);
    EXPECT_EQ("Write Protected: Yes", lines.writeProtected);
    EXPECT_EQ("&Ok", lines.button);
    EXPECT_EQ(1, hxw3.Count(".CARDSTAT")) << "one query";
}

TEST_P(ReceiverDevices, Hxw4StatusWindowShowsTheCardLines) {
    ListenHxw4();
    // size code 254, flags 0x03 (present, battery low), byte 3 0x40 (EPROM), free 5000, status 0.
    hxw4.replies[0xC4] = Bytes({254, 0, 0x03, 0x40, 0x88, 0x13, 0, 0, 0});
    const StatusLines lines = StatusOf(TheHXW4Device());
    EXPECT_EQ("Card Type: EPROM", lines.type);
    EXPECT_EQ("Card Size: 64K", lines.size);
    EXPECT_EQ("Free Space: 5000 (4K)", lines.freeSpace);
    EXPECT_EQ("Battery: Low", lines.battery);
    EXPECT_EQ("Write Protected: No", lines.writeProtected);
}

// A failed query: the heading over the detail, and the button to close it.
TEST_P(ReceiverDevices, ASilentHxw3aShowsErrorGettingStatusOverTheLinksError) {
    ListenHxw3(); // ".CARDSTAT" is never answered
    const StatusLines lines = StatusOf(TheHXW3ADevice());
    EXPECT_EQ("Error getting status.", lines.freeSpace);
    EXPECT_EQ("Error getting response", lines.battery);
    EXPECT_EQ("&Ok", lines.button);
}

TEST_P(ReceiverDevices, ARefusedHxw4StatusShowsErrorGettingStatusAlone) {
    ListenHxw4();
    hxw4.replies[0xC4] = Bytes({254, 0, 0x03, 0x40, 0, 0, 0, 0, 0x15}); // nonzero status byte
    const StatusLines lines = StatusOf(TheHXW4Device());
    EXPECT_EQ("Error getting status.", lines.freeSpace);
    EXPECT_EQ("", lines.battery);
    EXPECT_EQ("&Ok", lines.button);
}

TEST_P(ReceiverDevices, StatusOnAPortThatCannotOpenShowsNoWindow) {
    creation.NextNoMemory();
    Owner owner;
    OpenDevice(TheHXW3ADevice(), owner.GetHandle());
    owner.steps = {[](HWND d) { testkit::PostCommand(d, IDCANCEL); }};
    EXPECT_EQ(E_FAIL, device->ShowStatus());
    EXPECT_EQ(0, owner.idleCalls) << "no window was shown";
}

TEST_P(ReceiverDevices, ADeleteRightAfterTheStatusWindowReachesTheReceiver) {
    ListenHxw3();
    hxw3.replies[".CARDSTAT"] = {Hex(Bytes({124, 0, 0, 0, 0, 0, 0, 0}))};
    Owner owner;
    OpenDevice(TheHXW3ADevice(), owner.GetHandle());
    HRESULT result = E_FAIL;
    RunStatus(owner, nullptr, &result);
    ASSERT_EQ(S_OK, result);
    Tally tally;
    FakeFile* file = new FakeFile(L"SITE1.HXW", &tally);
    file->AddRef();
    ISystemInfo* files[] = {file};
    EXPECT_EQ(S_OK, device->DeleteChildren(files, 1));
    EXPECT_EQ(1, hxw3.Count(".DEL SITE1.HXW"));
    file->Release();
}

// A copy through the device's file object: the "Copying" window shows while the link receives,
// and a file is claimed only whole. The issue of an HXW4 card file listed at 1000 bytes whose
// receiver stops after 100: the copy fails and leaves nothing.
TEST_P(ReceiverDevices, AnHxw4FileCopiedShortOfItsListingFailsAndLeavesNoFile) {
    ListenHxw4();
    hxw4.replies[0xB4] = Page({Entry("SITE01", 'Z', 1000)}, 1);
    hxw4.replies[0xB6] = Bytes({0});
    hxw4.replies[0xB8] = std::string();
    hxw4.replies[0xBA] = std::string(100, 's') + Bytes({1});
    OpenDevice(TheHXW4Device());
    testkit::TempFolder folder;
    IFileInfo* file = FirstFile(device);
    ASSERT_NE(nullptr, file);
    FolderWatch watch(folder.Path());
    EXPECT_EQ(E_FAIL, file->CopyTo(Wide(folder.File("CSITE01.HXW")).c_str()));
    EXPECT_STREQ("Error getting response", device->ownComm->errorText);
    EXPECT_FALSE(watch.Claimed("CSITE01.HXW"));
    EXPECT_FALSE(watch.OtherNewFile("CSITE01.HXW"));
    // The whole file: three blocks of 256 bytes and the 232 after them, the last one flagged.
    int blocks = 0;
    instrument.SetListener([&](ScriptedInstrument& self, const std::string& bytes, DWORD at) {
        const bool last = blocks >= 3;
        hxw4.replies[0xBA] = std::string(last ? 232 : 256, 'w') + Bytes({last ? 1 : 0});
        const size_t before = hxw4.heard.size();
        hxw4.Take(self, bytes, at);
        for (size_t i = before; i < hxw4.heard.size(); ++i)
            if (hxw4.heard[i].first == 0xBA) ++blocks;
    });
    EXPECT_EQ(S_OK, file->CopyTo(Wide(folder.File("CSITE01.HXW")).c_str())) << device->ownComm->errorText;
    EXPECT_EQ(std::string(1000, 'w'), testkit::ReadFileBytes(folder.File("CSITE01.HXW")));
    file->Release();
}

// Cancel in the "Copying" window while the receiver keeps silent ends the copy at once (not at
// the end of the receive time-out), sends nothing more and leaves no file; the next copy works.
TEST_P(ReceiverDevices, CancelInTheCopyingWindowEndsASilentReceiveAtOnce) {
    ListenHxw3();
    hxw3.replies[".DIR 0"] = {Hex(Page({Entry("SITE1", 'Y', 1200)}, 0))};
    hxw3.replies[".DRDY"] = {Hex(Bytes({1}))};
    hxw3.replies[".OPEN SITE1**Y"] = {Hex(Bytes({0}))};
    OpenDevice(TheHXW3ADevice());
    IFileInfo* file = FirstFile(device);
    ASSERT_NE(nullptr, file);
    testkit::TempFolder folder;
    FolderWatch watch(folder.Path());
    // ".CMD", ".DRDY" and ".OPEN" with their pauses, then the silence after ".UPLD".
    const DWORD start = serialio_test::TestClock::Now();
    CancelAt press(start + 2000, ClickOn(linkClock, "Copying", IDCANCEL));
    press.OnPauses(linkClock);
    EXPECT_EQ(E_FAIL, file->CopyTo(Wide(folder.File("SITE1.HX4")).c_str()));
    ASSERT_NE(0u, press.DoneAt()) << "the press came during the receive";
    EXPECT_LE(serialio_test::TestClock::Now() - press.DoneAt(), 1000u) << "test-clock ms after the press";
    EXPECT_EQ(".UPLD  01000", hxw3.commands.back()) << "nothing is sent after the cancel";
    EXPECT_FALSE(watch.Claimed("SITE1.HX4"));
    EXPECT_FALSE(watch.OtherNewFile("SITE1.HX4"));

    hxw3.replies[".UPLD  01000"] = {UploadBlock(std::string(502, 'a'), 0),
                                    UploadBlock(std::string(502, 'b'), 0),
                                    UploadBlock(std::string(196, 'c'), 1)};
    EXPECT_EQ(S_OK, file->CopyTo(Wide(folder.File("SITE1.HX4")).c_str())) << device->ownComm->errorText;
    EXPECT_EQ(std::string(502, 'a') + std::string(502, 'b') + std::string(196, 'c'),
              testkit::ReadFileBytes(folder.File("SITE1.HX4")));
    file->Release();
}

// Cancel in the status window while the receiver does not answer the status command closes the
// window at once; the device's next operation reaches the receiver.
TEST_P(ReceiverDevices, CancelInTheStatusWindowEndsASilentQueryAtOnce) {
    ListenHxw3(); // ".CARDSTAT" is never answered
    Owner owner;
    OpenDevice(TheHXW3ADevice(), owner.GetHandle());
    const DWORD start = serialio_test::TestClock::Now();
    CancelAt press(start + 2000, ClickOn(linkClock, "Status", IDCANCEL));
    press.OnPauses(linkClock);
    EXPECT_EQ(S_OK, device->ShowStatus());
    ASSERT_NE(0u, press.DoneAt());
    EXPECT_LE(serialio_test::TestClock::Now() - press.DoneAt(), 1000u) << "test-clock ms after the press";
    EXPECT_EQ(nullptr, testkit::WaitForTopWindow("Status", 0)) << "the window is gone";
    EXPECT_EQ(1, hxw3.Count(".CARDSTAT"));
    EXPECT_EQ(0, hxw3.Count(".ECMD")) << "no command after the cancel";
    hxw3.replies[".PROTECT S"] = {Hex(Bytes({0}))};
    EXPECT_EQ(S_OK, device->WriteProtect()) << device->ownComm->errorText;
    EXPECT_EQ(1, hxw3.Count(".PROTECT S"));
}

INSTANTIATE_TEST_SUITE_P(Lines, ReceiverDevices, testing::Values(Line::kClean, Line::kFaulty), LineName);

} // namespace
} // namespace instdrv_test
