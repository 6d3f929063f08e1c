// The older C interface over the test driver libraries of a client folder: registration,
// picks, transfers through the drivers' entry points, archive settings.
#include "drivermanager.h"
#include "hlc_support.h"
#include "hlcclient.h"

#include "boxanswerer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {
namespace {

// Each test gets a client folder of its own. TearDown runs before the members are destroyed, so
// the registry is gone before the folder frees its libraries.
class HlcTest : public testing::Test {
protected:
    void TearDown() override {
        // A test that stops at a failed assertion may leave several registrations. Each call takes
        // one away, and looping until the registry is gone keeps it from reaching the next test.
        while (HlcRegistry())
            hlc_UnregisterClient(0);
    }
    ClientFolder client;
};

TEST_F(HlcTest, TheFirstRegistrationScansAndTheLastOneEndsTheRegistry) {
    ASSERT_TRUE(client.Place("cdvtest_alpha.dll", "Alpha.CDV"));
    // Held before the registration, so the library stays loaded whatever the registry does with
    // it, and its record of calls, kept in the library, counts from the first one.
    TestDriverCalls* calls = client.Hold("Alpha.CDV");
    ASSERT_TRUE(calls);
    hlc_RegisterClient(client.module());
    DriverManager* registry = HlcRegistry();
    ASSERT_TRUE(registry);
    EXPECT_EQ(client.File("VORIDIR.INI"), registry->settingsPath());
    EXPECT_EQ(1, registry->ChildCount());
    EXPECT_EQ(1, calls->capsAsked) << "one scan";
    hlc_RegisterClient(client.module());
    EXPECT_EQ(registry, HlcRegistry()) << "one registry";
    EXPECT_EQ(1, calls->capsAsked);
    hlc_AddFileToList("C:\\job.raw");
    // Two registrations were made, so this first removal leaves the same registry in place, and
    // the file added above is still there to be reset.
    hlc_UnregisterClient(0);
    EXPECT_EQ(registry, HlcRegistry());
    EXPECT_TRUE(hlc_ResetSelectedFiles());
    hlc_UnregisterClient(0);
    EXPECT_EQ(nullptr, HlcRegistry());
    EXPECT_FALSE(hlc_ResetSelectedFiles()) << "the selected files go with the last client";
}

TEST_F(HlcTest, ANewPickIsFilledFromTheFirstDeviceInsideItsMask) {
    ASSERT_TRUE(client.Place("cdvtest_alpha.dll", "Alpha.CDV"));
    hlc_RegisterClient(client.module());
    HlcPick pick;
    // A mask of 0 is stored as -1, every bit set, so the first device listed fits.
    hlc_InitPick("Survey pick", &pick, 0, 7);
    EXPECT_EQ(-1, pick.kindMask);
    EXPECT_EQ(7u, pick.flags);
    EXPECT_STREQ("Alpha One", pick.deviceName);
    // The same pick is used again, so what the first call left in it must be replaced. Alpha One
    // does not fit the mask 4, and the search goes on to Alpha Two, whose kind is 4.
    hlc_InitPick("Card pick", &pick, 4, 0);
    EXPECT_EQ(4, pick.kindMask);
    EXPECT_STREQ("Card pick", pick.name);
    EXPECT_STREQ("Alpha Two", pick.deviceName);
    EXPECT_STREQ("Alpha", pick.driverName);
    EXPECT_STREQ("", pick.ownerDevice);
    EXPECT_EQ(4u, pick.deviceKind);
    EXPECT_STREQ("COM1, 38400, E, 7, 2", pick.portText) << "the device's defaults";
    EXPECT_NE(std::string::npos, client.Settings().find("[Card pick]")) << "an empty section is made";
    HlcPick none;
    // No device has the bit 0x100. The pick starts uninitialized, so the empty texts show that
    // InitPick clears it even when it finds nothing.
    hlc_InitPick("Nothing", &none, 0x100, 0);
    EXPECT_STREQ("", none.deviceName);
    EXPECT_STREQ("", none.portText);
}

TEST_F(HlcTest, SetPickNamesTheMakersDeviceAndStoresThePick) {
    hlc_RegisterClient(client.module());
    HlcPick pick;
    hlc_InitPick("Reader", &pick, -1, 0);
    // Filled with set bits so that the 0 expected below can come only from SetPick.
    pick.reserved = 0xFFFF;
    // The numbers come back in the port text: port 2, 9600 baud, 8 data bits, parity 2 shown as O,
    // 1 stop bit. No test driver is placed in this test, so the device and driver names do not
    // come from one.
    hlc_SetPick(&pick, 4, 2, 9600, 8, 2, 1);
    EXPECT_STREQ("COM2, 9600, O, 8, 1", pick.portText);
    EXPECT_STREQ("ZKC3 Card Reader", pick.deviceName);
    EXPECT_STREQ("ZKC3 Card Reader", pick.ownerDevice);
    EXPECT_STREQ("Olvaris", pick.driverName);
    EXPECT_EQ(0, pick.reserved);
    EXPECT_EQ(2, pick.portSettings.parity);
    const std::string settings = client.Settings();
    EXPECT_NE(std::string::npos, settings.find("[Reader]"));
    EXPECT_NE(std::string::npos, settings.find("ZKC3 Card Reader"));
    EXPECT_NE(std::string::npos, settings.find("Olvaris"));
}

TEST_F(HlcTest, TransfersGoThroughTheDevicesEntries) {
    ASSERT_TRUE(client.Place("cdvtest_alpha.dll", "Alpha.CDV"));
    TestDriverCalls* calls = client.Hold("Alpha.CDV");
    ASSERT_TRUE(calls);
    hlc_RegisterClient(client.module());
    const HWND owner = GetDesktopWindow();
    HlcPick one, two;
    // The masks 1 and 4 lead to the two devices of the one library, which differ in what they can
    // do.
    hlc_InitPick("One", &one, 1, 0);
    hlc_InitPick("Two", &two, 4, 0);
    ASSERT_STREQ("Alpha One", one.deviceName);

    hlc_AddFileToList("C:\\jobs\\a.raw");
    EXPECT_EQ(1, hlc_SendFile(owner, &one));
    EXPECT_EQ(1, calls->lastEntry);
    EXPECT_EQ(owner, calls->owner);
    EXPECT_EQ(one.portSettings.baud, calls->settings.baud);
    EXPECT_EQ(one.portSettings.comNumber, calls->settings.comNumber);
    EXPECT_FALSE(hlc_ResetSelectedFiles()) << "the list is emptied after a send";

    // Kept to show that the refused receive below never reaches the library: the count must not
    // move.
    const int before = calls->count;
    {
        // The text is from the device's side: the PC cannot receive because the device cannot
        // send. The block ends the answerer before the next transfer.
        testkit::BoxAnswerer answerer("cannot send files", IDOK);
        EXPECT_EQ(0, hlc_ReceiveFile(owner, &two));
        EXPECT_TRUE(answerer.Found());
    }
    EXPECT_EQ(before, calls->count) << "no entry was called";
    EXPECT_EQ(1, hlc_ReceiveFile(owner, &one));
    EXPECT_EQ(2, calls->lastEntry);

    // The driver's own 0 is passed on, so the result alone does not tell whether an entry ran; the
    // recorded entry number does.
    EXPECT_EQ(0, hlc_Utilities(owner, &two)) << "the entry answered 0";
    EXPECT_EQ(3, calls->lastEntry);
    EXPECT_EQ(1, hlc_Utilities(owner, &one));
    EXPECT_TRUE(hlc_HasUtilities(4));
    EXPECT_FALSE(hlc_HasUtilities(2));
    // Only ownerDevice is changed, while deviceName still says Alpha One. The send fails, so the
    // device is looked up by its owner name.
    HlcPick stranger = one;
    strcpy(stranger.ownerDevice, "Gamma");
    EXPECT_EQ(0, hlc_SendFile(owner, &stranger)) << "a device no library lists";
}

TEST_F(HlcTest, ArchiveSettingsKeepTheirPathWhole) {
    hlc_RegisterClient(client.module());
    // Nothing has been stored yet, so this is the default: archives are made until the client
    // turns them off.
    EXPECT_TRUE(hlc_GetCreateArchive("Client"));
    hlc_SetCreateArchive(0, "Client");
    EXPECT_FALSE(hlc_GetCreateArchive("Client"));
    hlc_SetArchivePath("C:\\Survey\\Archive\\2024", "Client");
    char path[64] = "x";
    hlc_GetArchivePath(path, sizeof path, "Client");
    EXPECT_STREQ("C:\\Survey\\Archive\\2024", path);
    // The path has 22 characters and needs 23 bytes with its end. A buffer of 10 gets an empty
    // text and not the first part of the path, which would name another folder.
    char small[10] = "x";
    hlc_GetArchivePath(small, sizeof small, "Client");
    EXPECT_STREQ("", small);
    EXPECT_EQ(0, hlc_ConfigureDevice(nullptr, 0, 0));
}

} // namespace
} // namespace instdrv_test
