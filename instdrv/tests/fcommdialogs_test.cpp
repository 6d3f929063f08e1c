// The feature-code link's transfer dialogs run modally for real over FComms and the collector
// emulator on the scripted instrument: sending the selected files, receiving a listed file,
// the pick dialog's refusal of a list it cannot show, and the Save As target rule.
#include "fcommdialogs.h"

#include "link_fixture.h"
#include "vqx_collector_emulator.h"
#include "../resource.h"

#include "instdrv/selectedfiles.h"
#include "boxanswerer.h"
#include "dialogscript.h"
#include "dialog_steps.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace instdrv_test {
namespace {

using testkit::PostCommand;
using Step = std::function<void(HWND)>;

class Owner : public ScriptOwner {
public:
    Owner() : ScriptOwner("Feature-code owner") {}
};

// The link object is built on the base fixture's settings after the instrument is plugged into the
// port creation, so whatever port it opens later leads to the scripted collector.
class FCommDialogs : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // The list of selected files is reached through free functions and outlives a fixture, so
        // it is emptied before and after each test; a leftover path would be sent along with the
        // next test's file.
        hlc_ClearSelectedFiles();
        instrument.PlugInto(creation);
        fcomms.reset(new FComms(&settings));
    }
    void TearDown() override {
        hlc_ClearSelectedFiles();
        // The link holds a pointer to settings, so it goes before the base fixture is torn down.
        fcomms.reset();
        LinkTest::TearDown();
    }

    VqxCollectorEmulator collector{instrument};
    std::unique_ptr<FComms> fcomms;
    testkit::TempFolder folder{"fcd"};
};

TEST_F(FCommDialogs, SendingOpensSendsAndClosesTheLink) {
    const std::string path = folder.File("codes.fcs");
    // The explicit length 6 keeps the four zero bytes, at which a plain C string would end. With
    // the 5 of the name and 10 digits the file is 21 bytes long.
    const std::string data = std::string("\x03\x05\0\0\0\0", 6) + "TREES" + "0123456789";
    ASSERT_TRUE(testkit::WriteFileBytes(path, data));
    hlc_AddFileToList(path.c_str());
    // The answer is 24 only for a 29-byte record once seen is above 1, and 6 otherwise; the
    // 21-byte file data thus gets 6.
    collector.answerRecord = [](const std::string& record, int seen) {
        return char(record.size() == 29 && seen > 1 ? 24 : 6);
    };
    Owner owner;
    std::string caption, status;
    FCommSendingDlg dialog(&owner, fcomms.get());
    // The step runs while Execute is still modal. It copies the texts first, because the window
    // they come from is gone when Execute returns, and the posted command closes it only after the
    // step.
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        caption = testkit::WindowText(d);
        status = ItemText(d, IDC_SENDING_STATUS);
        Snapshot(d, "instdrv_fcodes_sending");
        PostCommand(d, IDCANCEL);
    })};
    // The script presses IDCANCEL, yet the result is IDOK: after a finished transfer that button
    // only closes the window.
    EXPECT_EQ(IDOK, dialog.Execute());
    EXPECT_EQ("VQX57/55 FCodes (Binary) Send", caption);
    EXPECT_EQ("Transfer complete.", status);
    ASSERT_GE(collector.records.size(), 3u);
    EXPECT_EQ(FileHeaderRecord("TREES", uint32_t(data.size()), 8), collector.records[0]);
    EXPECT_EQ(data, collector.records[2]);
    ASSERT_FALSE(collector.packets.empty());
    EXPECT_EQ(0x142, collector.packets.front().command);
    EXPECT_EQ(0x147, collector.packets.back().command) << "the link was closed";
    EXPECT_EQ(0, fcomms->connected);
    EXPECT_EQ(nullptr, fcomms->statusProc) << "the dialog took its callbacks back";
}

TEST_F(FCommDialogs, ReceivingTheSelectedEntry) {
    const std::string data = "hello feature codes";
    // Both the file header and the third record carry the length taken from data, 19 bytes here,
    // so another text needs no other change.
    collector.afterCommand[0x145] = {Le16(0) + Le16(0) + Le16(1),
                                     FileHeaderRecord("CODES", uint32_t(data.size()), 8),
                                     Le16(2) + Le16(uint16_t(data.size())) + Le16(0x0ba9), data};
    ASSERT_EQ(1, fcomms->Connect());
    DeviceFileRecord skipped = {}, wanted = {};
    strcpy(skipped.name, "OTHER.FCS");
    skipped.kind = 0x08;
    strcpy(wanted.name, "CODES.FCS");
    wanted.kind = 0x08;
    wanted.deviceValue = 4;
    // The skipped entry keeps the zero dialogValue of its initialiser and has no PC path; this one
    // is marked with 1.
    wanted.dialogValue = 1;
    const std::string path = folder.File("codes.fcs");
    strcpy(wanted.pcPath, path.c_str());
    // The dialog is given the head of the list, so it has to pass over an unmarked entry to reach
    // the wanted one.
    skipped.next = &wanted;
    Owner owner;
    std::string caption, status;
    FCommRecvDlg dialog(&owner, fcomms.get(), &skipped);
    owner.steps = {WhenResultShown(owner, [&](HWND d) {
        caption = testkit::WindowText(d);
        status = ItemText(d, IDC_SENDING_STATUS);
        Snapshot(d, "instdrv_fcodes_receiving");
        PostCommand(d, IDCANCEL);
    })};
    EXPECT_EQ(IDOK, dialog.Execute());
    EXPECT_EQ("VQX57/55 FCodes (Binary) Receive", caption);
    EXPECT_EQ("Transfer complete.", status);
    EXPECT_EQ(data, testkit::ReadFileBytes(path));
    // A first packet with another command yields -1, so one comparison checks the command and its
    // argument, the deviceValue 4 of the wanted entry.
    EXPECT_EQ(4, collector.packets[0].command == 0x145 ? collector.packets[0].argument : -1);
    EXPECT_EQ(0x147, collector.packets.back().command);
}

TEST_F(FCommDialogs, PickerOverOnlyRawFilesShowsInvalidFileTypeAndCloses) {
    const std::string settingsFile = BaseRecvPickFile::LibrarySettingsFile();
    // Noted before the write below, which creates the file when it is absent.
    const bool madeSettings = GetFileAttributesA(settingsFile.c_str()) == INVALID_FILE_ATTRIBUTES;
    WritePrivateProfileStringA("VQX57/55 FCodes (Binary)", "DefPath", folder.Path().c_str(),
                               settingsFile.c_str());
    collector.afterCommand[0x141] = {DirectoryBlock("survey", 100, 0x20, 1, 0, 37),
                                     DirectoryBlock("", 0, 0, 0, 0, 37)};
    Owner owner;
    FCommRecvPickFile pick(&owner, fcomms.get());
    {
        // The answerer has to be in place before Execute, which does not return while the message
        // box is waiting.
        testkit::BoxAnswerer answerer(testkit::BoxQuery{"Error", "Invalid file type encountered", 0}, IDOK);
        EXPECT_EQ(IDCANCEL, pick.Execute());
        EXPECT_TRUE(answerer.Found());
    }
    EXPECT_EQ(0x141, collector.packets.back().command);
    // A null key removes the whole section, which would otherwise point later runs at a deleted
    // temporary folder.
    WritePrivateProfileStringA("VQX57/55 FCodes (Binary)", nullptr, nullptr, settingsFile.c_str());
    if (madeSettings) DeleteFileA(settingsFile.c_str());
}

TEST(FeatureCodeTarget, SaveAsChangesOnlyTheExtensionOfTheFileName) {
    struct Case {
        const char* chosen;
        uint32_t kind;
        const char* target;
    };
    // A dot counts only after the last backslash: "C:\my.dir\codes" gains ".VQD" and is not cut at
    // "my". Only the last extension is replaced, so "b.c.fcs" becomes "b.c.VQD", and kind 0x10
    // keeps its name as chosen.
    const Case cases[] = {
        {"C:\\my.dir\\codes.fcs", 0x08, "C:\\my.dir\\codes.VQD"},
        {"C:\\jobs\\codes", 0x08, "C:\\jobs\\codes.VQD"},
        {"C:\\my.dir\\codes", 0x01, "C:\\my.dir\\codes.VQD"},
        {"C:\\a\\b.c.fcs", 0x08, "C:\\a\\b.c.VQD"},
        {"C:\\my.dir\\site.xfm", 0x10, "C:\\my.dir\\site.xfm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target, FeatureCodeTargetOf(c.chosen, c.kind)) << c.chosen;
}

} // namespace
} // namespace instdrv_test
